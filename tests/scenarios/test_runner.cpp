// The headless runner end to end: the real binary, a script, its state document.
#include <gtest/gtest.h>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::ScratchDir;

TEST(Runner, PrefsWaitsAndDumpGiveTheExpectedDocument) {
    auto dir = ScratchDir("prefs");
    // Gold is written twice, so the dump must show the later value. One second plus 30 frames at
    // 60 per second gives the expected time of 1.5; the margin of 0.02 is a little more than one
    // frame.
    auto run = RunGame(dir,
                       "pref-int Gold 500\n"
                       "pref-string Note a b c\n"
                       "wait 1\n"
                       "pref-int Gold 700\n"
                       "frames 30\n"
                       "dump DUMP\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.dump.is_object()) << run.output;
    EXPECT_EQ(run.dump["prefs"]["Gold"], 700);
    EXPECT_EQ(run.dump["prefs"]["Note"], "a b c");
    EXPECT_NEAR(run.dump["time"].get<double>(), 1.5, 0.02);
    EXPECT_TRUE(run.dump["objects"].is_array());

    // The saved values are in the store for the next run.
    auto again = RunGame(dir, "dump DUMP\n");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.dump["prefs"]["Gold"], 700);
}

// Code 2 stands for input that cannot be understood, a bad script line or flag value, and code 3
// for a well-formed command that fails when it is carried out.
TEST(Runner, BadScriptsAndFlagsStopWithTheirExitCodes) {
    auto dir = ScratchDir("bad");
    auto bad = RunGame(dir, "wait 1\nwait one\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("line 2"), std::string::npos) << bad.output;

    auto missing = RunGame(dir, "tap-object NoSuchThing\n");
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.output.find("NoSuchThing"), std::string::npos) << missing.output;

    auto flag = RunGame(dir, "quit\n", "--lang xx");
    EXPECT_EQ(flag.exitCode, 2);
    EXPECT_NE(flag.output.find("--lang"), std::string::npos);
}
