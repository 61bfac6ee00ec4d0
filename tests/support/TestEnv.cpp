// Linked into every test binary: headless drivers unless the caller chose others, where the build
// keeps the game and its data, asserts that abort, and error lines kept for the fixtures (and
// checked after every test, so a test without a fixture is as strict).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace {

// Its failure shows on the test's own line. A fixture
// has already checked and cleared the lines in its TearDown; this catches the tests without one.
class UndeclaredErrorsFail : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::Log::ClearErrors(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const std::string& line : engine::Log::UndeclaredErrors()) ADD_FAILURE() << "undeclared error line: " << line;
        engine::Log::ClearErrors();
    }
};

const int kTestEnvironment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SR_TEST_ASSETS", SR_TEST_ASSETS_DIR, 0);
    setenv("SR_BUILD_DIR", SR_TEST_BUILD_DIR, 0);
    // A programmer error fails the test, in a Release build too (the game's library is the same).
    engine::SetAssertsAbort(true);
    engine::Log::SetErrorRecording(true);
    // Test-end handlers run in reverse order: this one before the result printer.
    ::testing::UnitTest::GetInstance()->listeners().Append(new UndeclaredErrorsFail);
    return 0;
}();
}  // namespace
