// The state document of the headless runner.
#pragma once

#include "engine/Json.h"

namespace app {

// time, scene, prefs, game (when the game is up) and objects.
engine::Json BuildStateDocument();

}  // namespace app
