// The "game" section of the runner's state document.
#pragma once

#include "engine/core/Json.h"

namespace content {
engine::Json GameSection();
}
