// The reset every fixture runs: a played game leaves nothing that the next test could see.
#include <filesystem>
#include <string>

#include "battle/WeaponManager.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "skills/AchieveManager.h"
#include "support/CleanGame.h"
#include "support/GameTest.h"

namespace {

using testing_support::CleanGameTest;
using testing_support::GameTest;
using testing_support::ResetGame;

class CleanGame : public GameTest {};

// The state is made dirty first, so that the checks after the reset can fail: filled pools, a
// shifted wall clock, a random generator moved off its start.
TEST_F(CleanGame, APlayedGameLeavesNoObjectManagerPoolStoreOrClockBehind) {
    StartPlaying();
    ASSERT_FALSE(WeaponManager::instance()->weaponPool.empty());
    engine::WallClock::SetOffset(3600);
    // One draw moves the shared generator on; without it the comparison with a fresh Pcg32 below
    // could pass with no reseeding.
    engine::Random::Value();
    // Stays in scope across the reset, so only ResetGame can have ended it when the last line is
    // logged.
    engine::LogCapture capture;

    ResetGame();
    EXPECT_TRUE(engine::World::Roots().empty());
    EXPECT_TRUE(engine::Resources::Paths().empty());
    EXPECT_FALSE(GameManager::IsInstance());
    EXPECT_FALSE(UIManager::IsInstance());
    EXPECT_TRUE(WeaponManager::instance()->weaponPool.empty()) << "the shuriken pools clone templates that are gone";
    EXPECT_FALSE(DataManager::instance()->IsLoaded());
    EXPECT_FALSE(engine::PlayerPrefs::IsOpen());
    EXPECT_EQ(engine::Time::timeAsDouble(), 0);
    EXPECT_EQ(engine::WallClock::Offset(), 0);
    EXPECT_EQ(engine::Random::Generator().Next(), engine::Pcg32().Next()) << "the sequence of a fresh process";
    engine::Log::Info("after the reset");
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Info, "after the reset")) << "an earlier capture ended";
}

TEST_F(CleanGameTest, ChangesMadeWithNoStoreOpenDoNotReachTheNextTestsStore) {
    ASSERT_FALSE(engine::PlayerPrefs::IsOpen());
    // Set while no store is open; a value still pending after the reset could end up in the store
    // opened below.
    engine::PlayerPrefs::SetInt("LeftOver", 5);
    ResetGame();
    // The process id keeps test binaries running at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("sr-clean-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(engine::PlayerPrefs::Open((dir / "prefs.db").string()));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LeftOver"));
    // Closed before its directory is deleted, so no open store is left on removed files.
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

// Each game makes two equal updates and expects one warning. If the reset kept the memory of
// reported kinds, game 2 would count 0.
TEST_F(CleanGameTest, AFreshGameReportsAMissingAchievementKindAgain) {
    // No tables are loaded: every kind is missing, and the first report of one says so.
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        // A new capture for each game, so game 2 does not count game 1's warning.
        engine::LogCapture capture;
        AchieveManager::instance()->UpdateAchieveRecord(AchieveDef::RageUse, 0, 1);
        AchieveManager::instance()->UpdateAchieveRecord(AchieveDef::RageUse, 0, 1);
        int warnings = 0;
        for (const engine::LogLine& line : capture.Lines())
            warnings += line.text.find("has no rows of kind 5") != std::string::npos ? 1 : 0;
        EXPECT_EQ(warnings, 1);
        ResetGame();
    }
}

}  // namespace
