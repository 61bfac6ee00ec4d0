// The game from the runner's side: start-up, the title, the tap to start, and saved data.
#include <gtest/gtest.h>

#include "support/RunGame.h"

using testing_support::ObjectAt;
using testing_support::RunGame;
using testing_support::ScratchDir;

// The same run is looked at before and after the tap: at 2 s the game is ready but paused behind
// the title, and 1.5 s after the tap it is running.
TEST(GameStart, TitleTapStartsPlayAndTheDumpShowsEachState) {
    auto dir = ScratchDir("start");
    auto run = RunGame(dir,
                       "wait 1\n"
                       "dump DUMP.loading\n"
                       "wait 1\n"
                       "dump DUMP.ready\n"
                       "tap-object Logo/GameStart\n"
                       "wait 1.5\n"
                       "dump DUMP\n",
                       "--seed 1 --lang en");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto ready = nlohmann::json::parse(std::ifstream(dir / "dump.json.ready"));
    EXPECT_EQ(ready["game"]["ready"], true);
    EXPECT_EQ(ready["game"]["paused"], true);
    EXPECT_EQ(ready["game"]["started"], false);
    const auto& game = run.dump["game"];
    EXPECT_EQ(game["started"], true);
    EXPECT_EQ(game["paused"], false);
    EXPECT_EQ(game["seeds"], 5);
    EXPECT_EQ(game["maxSeeds"], 5);
    EXPECT_EQ(game["seedLevel"], 1);
    EXPECT_EQ(game["gold"], 0);
    // The defaults the first start saves, and nothing it should not.
    EXPECT_EQ(run.dump["prefs"]["languageType"], 1);
    // The default of true makes a missing "active" entry fail the check instead of passing as a
    // hidden logo.
    EXPECT_EQ(ObjectAt(run.dump, "Canvas/Logo").value("active", true), false);
}

TEST(GameStart, SavedDataBeforeTheFirstFrameIsWhatTheGameStartsFrom) {
    auto dir = ScratchDir("saved");
    // The prefs come before the first wait because they must be stored when the game first reads
    // them. The Upgrade entry 1:4 sets upgrade 1 to 4, which shows up as seedLevel 4; SeedCount is
    // stored as text although it holds a number.
    auto run = RunGame(dir,
                       "pref-int Gold 777\n"
                       "pref-string SeedCount 3\n"
                       "pref-string Upgrade 1:4&\n"
                       "wait 2\n"
                       "dump DUMP\n",
                       "--seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.dump["game"]["gold"], 777);
    EXPECT_EQ(run.dump["game"]["seeds"], 3);
    EXPECT_EQ(run.dump["game"]["seedLevel"], 4);
    EXPECT_EQ(ObjectAt(run.dump, "Canvas/TopBar/GoldGroup/Gold").value("text", ""), "777");
}
