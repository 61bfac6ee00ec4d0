// The state document of the headless runner.
#pragma once

#include <string>

#include "engine/core/Json.h"

namespace app {

// time, scene, prefs, game (when the game is up), startup (while the banner service exists),
// openedUrls and objects.
engine::Json BuildStateDocument();
// An address the run would have opened in a browser (listed under openedUrls).
void RecordOpenedAddress(const std::string& url);

}  // namespace app
