// Linked into every test binary: headless drivers unless the caller chose others, where the build
// keeps the game and its data, asserts that abort, and error lines kept for the fixtures.
#include <cstdlib>

#include "engine/Check.h"
#include "engine/Log.h"

namespace {
const int kTestEnvironment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SR_TEST_ASSETS", SR_TEST_ASSETS_DIR, 0);
    setenv("SR_BUILD_DIR", SR_TEST_BUILD_DIR, 0);
    // A programmer error fails the test, in a Release build too (the game's library is the same).
    engine::SetAssertsAbort(true);
    engine::Log::SetErrorRecording(true);
    return 0;
}();
}  // namespace
