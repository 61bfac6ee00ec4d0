// The game's own shutdown path, as the headless runner and the window loop end.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Boot.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "engine/core/Resources.h"
#include "support/CleanGameTest.h"

namespace {

class ShutdownTest : public testing_support::CleanGameTest {
protected:
    void SetUp() override {
        CleanGameTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("sr-shutdown-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        CleanGameTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

// Each template's prototype is an object tree outside the scene whose objects and components point
// at one another: left behind at exit, the whole tree (pictures, clips, rows) is lost memory.
TEST_F(ShutdownTest, TheGamesShutdownDropsEveryTemplateWithItsPrototype) {
    app::Options options;
    options.headless = true;
    options.assets = std::getenv("SR_TEST_ASSETS");
    options.dataDir = dir.string();
    options.seed = 1;
    options.scene = 1;
    ASSERT_TRUE(app::Boot(options));
    ASSERT_EQ(app::RunScript(app::ParseScript("wait 1\n"), options), 0);
    ASSERT_FALSE(engine::Resources::Paths().empty()) << "the game registered its templates";
    app::Shutdown();
    EXPECT_TRUE(engine::Resources::Paths().empty());
}

}  // namespace
