// The runner's `ads` command: its script lines, and the game's videos following it.
#include "app/Runner.h"
#include "app/Script.h"
#include "services/AdsTestSupport.h"
#include "services/GoogleAdmob.h"
#include "support/GameTest.h"
#include "support/RunGame.h"

using ads_test::Answers;

namespace {

// A trailing # remark is dropped before the mode is read. An unknown mode, a missing one and an
// extra word are all errors; each sits on the second line of its script, so the reported line
// number of 2 shows that counting starts at 1.
TEST(AdsScript, TheFourModesParseAndAnythingElseIsNamed) {
    app::ScriptParse good = app::ParseScript("ads ready\nads none # no fill\nads watch\nads skip\n");
    ASSERT_TRUE(good.ok()) << good.error;
    ASSERT_EQ(good.commands.size(), 4u);
    const char* modes[] = {"ready", "none", "watch", "skip"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(good.commands[i].kind, app::CommandKind::Ads);
        EXPECT_EQ(good.commands[i].text, modes[i]);
    }
    for (const char* bad : {"wait 1\nads maybe\n", "wait 1\nads\n", "wait 1\nads ready now\n"}) {
        app::ScriptParse p = app::ParseScript(bad);
        EXPECT_EQ(p.errorLine, 2) << bad;
        EXPECT_NE(p.error.find("ads"), std::string::npos) << p.error;
    }
}

class AdsRunnerTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        GameTest::TearDown();
        ads::AdBackend::ResetForTests();
    }
    // Runs the lines inside the test's own process, against the game already loaded. A failed
    // ASSERT leaves just this helper, and the calling test goes on.
    void Script(const char* text) { ASSERT_EQ(app::RunScript(app::ParseScript(text), app::Options{}), 0); }
    // Pays a price in videos and returns the answer, or -1 if none came, which matches neither 0
    // nor 1. The 2.5 s cover a watched video of 1 s and the reload after it, so the next call can
    // start with a video loaded.
    int PayWithVideo() {
        Answers paid;
        ResManager::instance()->UseRes(ResManager::kVideo, 0, paid.Callback());
        RunFor(2.5f);
        EXPECT_EQ(paid.values.size(), 1u);
        return paid.values.empty() ? -1 : paid.values[0];
    }
};

TEST_F(AdsRunnerTest, TheWalletsVideoPriceFollowsTheScriptedViewer) {
    LoadGame();
    RunFor(0.3f);
    ASSERT_TRUE(GoogleAdmob::instance()->IsVideoReady()) << "headless runs start with videos ready";
    EXPECT_EQ(PayWithVideo(), 1) << "and watched";
    Script("ads skip\n");
    EXPECT_EQ(PayWithVideo(), 0);
    Script("ads watch\n");
    EXPECT_EQ(PayWithVideo(), 1);
    // Unlike skip and watch, which change what the viewer does with a video, none takes away the
    // supply, so the wallet gets 0 without a video being played.
    Script("ads none\n");
    EXPECT_FALSE(GoogleAdmob::instance()->IsVideoReady()) << "the loaded video is gone at once";
    EXPECT_EQ(PayWithVideo(), 0);
    // No viewer command is given again: after ready a video is found and paid for as watched.
    Script("ads ready\n");
    EXPECT_EQ(PayWithVideo(), 1);
}

TEST(AdsRunner, TheBinaryLoadsOrFailsVideosByTheCommand) {
    auto dir = testing_support::ScratchDir("ads");
    auto plain = testing_support::RunGame(dir, "wait 1\nquit\n");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_NE(plain.output.find("HandleRewardBasedVideoLoaded event received"), std::string::npos) << plain.output;

    // The command runs before the first video request, which waits 0.1 s, so not even one load
    // succeeds and the loaded message must be absent from the whole output.
    auto none = testing_support::RunGame(dir, "ads none\nwait 1\nquit\n");
    ASSERT_EQ(none.exitCode, 0) << none.output;
    EXPECT_NE(none.output.find("HandleRewardBasedVideoFailedToLoad event received with message: No fill"),
              std::string::npos)
        << none.output;
    EXPECT_EQ(none.output.find("HandleRewardBasedVideoLoaded event received"), std::string::npos);
}

}  // namespace
