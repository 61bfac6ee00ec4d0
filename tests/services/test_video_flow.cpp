// The HUD's rewarded-video flow on the real game scene: the loading overlay, AdMob, the give-up
// after 5 s, the answer 0.3 s after the close, and one request at a time.
#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "services/AdsTestSupport.h"
#include "services/GoogleAdmob.h"
#include "support/GameTest.h"

using ads::AdFormat;
using ads::ScriptedAds;
using ads_test::Answers;
using ads_test::UseScripted;

namespace {

// Requests videos through the HUD or the wallet and steps time to just before and just after each
// expected change. The timeline starts at the request: the overlay is up at once, AdMob is asked
// after 0.5 s, the video plays, and the answer follows 0.3 s after it closes. LoadWithAds puts the
// scripted ads in place before the scene loads, so AdMob's first request already goes to them. The
// Answers objects collect the callback values, which shows both a wrong answer and a repeated one.
class VideoFlowTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        GameTest::TearDown();
        ads::AdBackend::ResetForTests();
    }
    // The game scene with AdMob set up (its first video loads 0.1 s after the SDK starts).
    UIManager* LoadWithAds(ScriptedAds::Timing timing = {}, const char* mode = "ready") {
        sdk = &UseScripted(timing);
        sdk->SetMode(mode);
        LoadGame();
        RunFor(0.25f);
        return UIManager::instance();
    }
    std::string Word(int code) {
        const LanguageInfo* w = DataManager::instance()->GetLanguageWord(code, GameManager::instance()->GetLaunguageType());
        return w ? w->Text : std::string();
    }
    ScriptedAds* sdk = nullptr;
};

TEST_F(VideoFlowTest, TheAnswerFollowsWhatTheViewerDid) {
    struct Case {
        const char* fill;
        const char* viewer;
        int result;
        float answeredAfter;  // seconds after the request
    };
    const Case cases[] = {
        {"ready", "watch", 1, 0.5f + 1.0f + 0.3f},  // overlay, the video, the answer's delay
        {"ready", "skip", 0, 0.5f + 0.5f + 0.3f},
        {"none", "watch", 0, 0.5f},                 // ready(0): answered at once, no alert
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fill) + " " + c.viewer);
        // The fixture is torn down and set up by hand to give each case a new scene. The calls
        // still pair up: the first TearDown closes the framework's own SetUp, and its final
        // TearDown closes the last one here.
        TearDown();
        SetUp();
        UIManager* ui = LoadWithAds();
        sdk->SetMode(c.fill);
        sdk->SetMode(c.viewer);
        Answers result;
        ui->StartVideo(result.Callback());
        EXPECT_TRUE(ui->Loading->activeSelf()) << "the overlay covers the wait";
        EXPECT_TRUE(ui->IsVideoInFlight());
        RunFor(0.4f);
        // At 0.4 s the sum is still the one load made at startup, with nothing presented, so the
        // request has not reached AdMob yet.
        EXPECT_EQ(sdk->LoadRequests(AdFormat::RewardedVideo) + sdk->Presented(AdFormat::RewardedVideo), 1)
            << "AdMob is asked after 0.5 s";
        // Together with the 0.4 s above this stops 0.1 s before the answer is due, and the next
        // run ends 0.05 s after it. For a watched video due at 1.8 s, the checks fall at 1.7 s and
        // 1.85 s.
        RunFor(c.answeredAfter - 0.5f);
        EXPECT_TRUE(result.values.empty());
        RunFor(0.15f);
        EXPECT_EQ(result.values, std::vector<int>{c.result});
        EXPECT_FALSE(ui->Loading->activeSelf());
        EXPECT_FALSE(ui->IsVideoInFlight());
        EXPECT_EQ(ui->AlertText(), "");
        // Runs past the five-second give-up, which must not answer a request that has already been
        // answered.
        RunFor(6.0f);
        EXPECT_EQ(result.values.size(), 1u);
    }
}

TEST_F(VideoFlowTest, NoAnswerWithinFiveSecondsGivesUpWithAlert32AndTheLateVideoIsNotShown) {
    UIManager* ui = LoadWithAds({.loadSeconds = 8.0f}, "none");
    RunFor(0.1f);
    sdk->SetMode("ready");
    Answers result;
    ui->StartVideo(result.Callback());
    RunFor(0.5f + 4.9f);
    EXPECT_TRUE(ui->Loading->activeSelf());
    EXPECT_TRUE(result.values.empty());
    RunFor(0.25f);  // past 5 s of waiting (300 ticks make 5 s, not more: the 301st gives up) and the alert's 0.1 s
    EXPECT_FALSE(ui->Loading->activeSelf());
    EXPECT_TRUE(result.values.empty()) << "the answer comes 0.3 s later";
    EXPECT_EQ(ui->AlertText(), Word(WordCode::NoVideo));
    RunFor(0.3f);
    EXPECT_EQ(result.values, std::vector<int>{0});
    RunFor(4.0f);  // the load lands
    EXPECT_TRUE(GoogleAdmob::instance()->IsVideoReady());
    EXPECT_EQ(sdk->Presented(AdFormat::RewardedVideo), 0);
    EXPECT_EQ(result.values.size(), 1u);
}

TEST_F(VideoFlowTest, ASecondRequestWhileOneIsInFlightIsAnsweredZeroAtOnce) {
    UIManager* ui = LoadWithAds();
    Answers first, second, third;
    ui->StartVideo(first.Callback());
    ui->StartVideo(second.Callback());
    EXPECT_EQ(second.values, std::vector<int>{0});
    // At 1.2 s the video, which runs from 0.5 s to 1.5 s, is still playing, so the third request
    // meets a different stage than the second.
    RunFor(1.2f);  // the video plays
    ui->StartVideo(third.Callback());
    EXPECT_EQ(third.values, std::vector<int>{0});
    RunFor(0.7f);
    EXPECT_EQ(first.values, std::vector<int>{1}) << "the first caller still hears back";
    EXPECT_EQ(sdk->Presented(AdFormat::RewardedVideo), 1);

    // Once answered, the next request is served.
    RunFor(0.3f);
    Answers next;
    ui->StartVideo(next.Callback());
    RunFor(2.0f);
    EXPECT_EQ(next.values, std::vector<int>{1});
    EXPECT_EQ(first.values.size(), 1u);
    EXPECT_EQ(second.values.size(), 1u);
}

TEST_F(VideoFlowTest, TheWalletsVideoPricePlaysTheVideo) {
    LoadWithAds();
    Answers paid;
    // A price in videos goes through the same flow as the HUD button, so the wallet's callback
    // gets the viewer's result, 1, after about 1.8 s.
    ResManager::instance()->UseRes(ResManager::kVideo, 0, paid.Callback());
    RunFor(2.0f);
    EXPECT_EQ(paid.values, std::vector<int>{1});
    EXPECT_EQ(ResManager::instance()->Gold, 0) << "a video price touches no balance";
}

}  // namespace
