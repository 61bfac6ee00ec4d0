// The "game" section of the runner's state document.
#pragma once

#include "engine/Json.h"

namespace content {
engine::Json GameSection();
}
