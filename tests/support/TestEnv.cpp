// Linked into every test binary: headless drivers unless the caller chose others, and where
// the build keeps the game and its data.
#include <cstdlib>

namespace {
const int kTestEnvironment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SR_TEST_ASSETS", SR_TEST_ASSETS_DIR, 0);
    setenv("SR_BUILD_DIR", SR_TEST_BUILD_DIR, 0);
    return 0;
}();
}  // namespace
