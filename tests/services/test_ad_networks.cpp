// AdMob and the second video network over the scripted backend, on the real engine headless.
#include "services/AdConfig.h"
#include "services/AdHost.h"
#include "services/GoogleAdmob.h"
#include "services/VideoAdNetwork.h"
#include "services/AdsTestSupport.h"
#include "support/CleanGameTest.h"

using ads::AdFormat;
using ads::ScriptedAds;
using ads_test::Answers;
using ads_test::CountLines;
using ads_test::UseScripted;

namespace {

// Drives GoogleAdmob and VideoAdNetwork against a scripted ad backend and checks the numbers their
// callbacks receive: 1 for ready or paid, 0 for refused, skipped or failed. The tests install the
// backend with UseScripted before they touch either singleton, because the component's start
// already sends load requests through it. Simulated time then moves only through RunFor and
// RunFrames, so loads, closes and the delayed reload happen at chosen moments. Waits therefore sit
// just before or just after an expected event.
class AdNetworkTest : public testing_support::CleanGameTest {
protected:
    void SetUp() override {
        CleanGameTest::SetUp();
        // Singletons left from an earlier test would keep their callbacks and load state, so
        // instance() has to start from nothing.
        ResetAllSceneSingletonsForTests();
    }
    void TearDown() override {
        // The base teardown runs while the scripted backend is still installed; the backend is
        // dropped only afterwards.
        CleanGameTest::TearDown();
        ads::AdBackend::ResetForTests();
    }
    // The component's start: the SDK, the banner, the interstitial, and the first video 0.1 s later.
    GoogleAdmob* SetUpAdmob() {
        // The backend must be installed before this call. The 0.25 s wait passes the 0.1 s delay
        // of the first video request and leaves about 0.15 s for its answer: enough with the
        // default timing, but with loadSeconds at 0.5 the video is still loading on return.
        GoogleAdmob* g = GoogleAdmob::instance();
        RunFor(0.25f);
        return g;
    }
};

TEST_F(AdNetworkTest, SetUpLoadsBannerInterstitialAndTheFirstVideoWithTheTestDevice) {
    ScriptedAds& sdk = UseScripted();
    engine::LogCapture log;
    GoogleAdmob* g = SetUpAdmob();
    EXPECT_EQ(sdk.LoadRequests(AdFormat::Banner), 1);
    EXPECT_EQ(sdk.LoadRequests(AdFormat::Interstitial), 1);
    EXPECT_EQ(sdk.LoadRequests(AdFormat::RewardedVideo), 1);
    EXPECT_TRUE(g->bannerInit);
    EXPECT_TRUE(sdk.BannerOnScreen());
    EXPECT_TRUE(g->IsVideoReady());
    // The flag marks a video load in flight, so it is down again once the load has answered.
    EXPECT_FALSE(g->loadvideoReq);
    const std::vector<std::string> device{AdConfig::kTestDeviceId};
    EXPECT_EQ(g->rewardBasedVideo->lastRequest().testDevices(), device);
    EXPECT_EQ(g->interstitial->lastRequest().testDevices(), device);
    EXPECT_EQ(g->rewardBasedVideo->adUnitId(), AdConfig::kRewardedVideoAdUnitId);
    const auto lines = log.Lines();
    EXPECT_EQ(CountLines(lines, "RequestBanner"), 1);
    EXPECT_EQ(CountLines(lines, std::string("RequestInterstitial ") + AdConfig::kInterstitialAdUnitId), 1);
    // The word at the end is the in-flight flag as the request found it: False here, since nothing
    // was loading yet.
    EXPECT_EQ(CountLines(lines, "RequestRewardBasedVideo False"), 1);
    EXPECT_EQ(CountLines(lines, "////////////////1"), 1);
    EXPECT_EQ(CountLines(lines, "HandleRewardBasedVideoLoaded event received"), 1);

    // The object outlives the scene that made it.
    engine::SceneManager::RegisterScene(7, [] {});
    // The scene registered above builds nothing, so the same pointer afterwards can only be the
    // object carried over the scene change.
    engine::SceneManager::LoadSceneNow(7);
    EXPECT_EQ(GoogleAdmob::instance(), g);
}

// The units the game asks for: in a build without the real ids (the cache settings left empty),
// the ad network's public test units and its emulator test device, never an account's units;
// with the settings given, those.
TEST_F(AdNetworkTest, ABuildWithoutTheRealIdsAsksForTheNetworksTestUnits) {
    UseScripted();
    GoogleAdmob* g = SetUpAdmob();
    const struct {
        const char* what;
        std::string requested;
        const char* setting;
        const char* test;
    } units[] = {
        {"banner", g->bannerView->adUnitId(), SR_ADMOB_BANNER_ID, "ca-app-pub-3940256099942544/6300978111"},
        {"interstitial", g->interstitial->adUnitId(), SR_ADMOB_INTERSTITIAL_ID, "ca-app-pub-3940256099942544/1033173712"},
        {"rewarded video", g->rewardBasedVideo->adUnitId(), SR_ADMOB_REWARDED_ID, "ca-app-pub-3940256099942544/5224354917"},
        {"test device", g->rewardBasedVideo->lastRequest().testDevices().at(0), SR_ADMOB_TEST_DEVICE_ID,
         "B3EEABB8EE11C2BE770B684D95219ECB"},
    };
    // A setting whose first character is the terminator is empty, and the test value is expected;
    // otherwise the setting itself is. The requested side was read from the live ad objects, not
    // from AdConfig.
    for (const auto& u : units) EXPECT_EQ(u.requested, *u.setting ? u.setting : u.test) << u.what;
}

TEST_F(AdNetworkTest, ShowWithALoadedVideoPaysOnlyWhenWatchedAndReloadsAfterTheClose) {
    struct Case {
        ScriptedAds::Viewer viewer;
        int result;
        float closesAfter;
    };
    // A watched video closes after 1.0 s and pays 1; a skipped one closes after 0.5 s and pays 0.
    for (const Case c : {Case{ScriptedAds::Viewer::Watch, 1, 1.0f}, Case{ScriptedAds::Viewer::Skip, 0, 0.5f}}) {
        SCOPED_TRACE(c.result);
        // Both cases share one test body, so the engine, the singletons and the backend with its
        // request counters are renewed by hand for each.
        ResetEngine();
        ResetAllSceneSingletonsForTests();
        ScriptedAds& sdk = UseScripted();
        sdk.SetViewer(c.viewer);
        GoogleAdmob* g = SetUpAdmob();
        Answers ready, result;
        g->ShowRewardBasedVideo(ready.Callback(), result.Callback());
        EXPECT_EQ(ready.values, std::vector<int>{1}) << "ready at once";
        EXPECT_EQ(sdk.Presented(AdFormat::RewardedVideo), 1);
        EXPECT_FALSE(g->IsVideoReady()) << "a shown video is used up";
        // Stops 0.1 s short of the close, at 0.9 s or 0.4 s, to prove that no result comes while
        // the video is still playing.
        RunFor(c.closesAfter - 0.1f);
        EXPECT_TRUE(result.values.empty());
        // Now 0.05 s past the close: the result is in, but the reload, due 0.1 s after the close,
        // is not yet sent.
        RunFor(0.15f);
        EXPECT_EQ(result.values, std::vector<int>{c.result});
        EXPECT_FALSE(g->redwardSuccess);
        EXPECT_FALSE(g->readyAdsEnd);
        EXPECT_EQ(sdk.LoadRequests(AdFormat::RewardedVideo), 1) << "the next load waits 0.1 s";
        // Brings the time since the close to about 0.17 s, past the 0.1 s delay.
        RunFor(0.12f);
        EXPECT_EQ(sdk.LoadRequests(AdFormat::RewardedVideo), 2);
        RunFrames(2);
        EXPECT_TRUE(g->IsVideoReady());
        // The reloaded video also raises a load event, but the ready callback was cleared by the
        // show, so it neither answers again nor starts a video.
        EXPECT_EQ(ready.values.size(), 1u);
        EXPECT_EQ(result.values.size(), 1u);
    }
}

TEST_F(AdNetworkTest, ShowWithNoVideoSendsOneLoadAndPlaysWhenItArrives) {
    ScriptedAds& sdk = UseScripted({.loadSeconds = 0.5f});
    sdk.SetFill(ScriptedAds::Fill::None);
    GoogleAdmob* g = SetUpAdmob();
    // The first request goes out at about 0.1 s and fails at about 0.6 s; setup plus this wait
    // reaches 0.75 s.
    RunFor(0.5f);  // the first load fails
    ASSERT_FALSE(g->IsVideoReady());
    ASSERT_FALSE(g->loadvideoReq);
    // Changed only after the first load has failed, so that the load sent by the show is the one
    // that succeeds.
    sdk.SetFill(ScriptedAds::Fill::Ready);

    Answers ready, result;
    g->ShowRewardBasedVideo(ready.Callback(), result.Callback());
    EXPECT_TRUE(g->loadvideoReq);
    EXPECT_EQ(sdk.LoadRequests(AdFormat::RewardedVideo), 2);
    EXPECT_TRUE(ready.values.empty());
    // Just past the 0.5 s load. The load event finds the ready callback armed, answers 1 and
    // presents the video itself.
    RunFor(0.55f);
    EXPECT_EQ(ready.values, std::vector<int>{1});
    EXPECT_EQ(sdk.Presented(AdFormat::RewardedVideo), 1) << "shown without another call";
    RunFor(1.05f);
    EXPECT_EQ(result.values, std::vector<int>{1});
}

TEST_F(AdNetworkTest, ACancelledShowLeavesTheLateVideoLoadedAndCallsNothing) {
    ScriptedAds& sdk = UseScripted({.loadSeconds = 0.5f});
    sdk.SetFill(ScriptedAds::Fill::None);
    GoogleAdmob* g = SetUpAdmob();
    RunFor(0.5f);
    sdk.SetFill(ScriptedAds::Fill::Ready);
    Answers ready, result;
    g->ShowRewardBasedVideo(ready.Callback(), result.Callback());
    // Cancelling disarms the callbacks but does not stop the load already in flight.
    g->CancelShowRewardBasedVideo();
    // Long enough for the 0.5 s load and a full 1.0 s video, so a show that was wrongly kept would
    // be seen.
    RunFor(2.0f);
    EXPECT_TRUE(ready.values.empty());
    EXPECT_TRUE(result.values.empty());
    EXPECT_EQ(sdk.Presented(AdFormat::RewardedVideo), 0);
    EXPECT_TRUE(g->IsVideoReady()) << "kept for the next request";
}

TEST_F(AdNetworkTest, AFailedLoadAnswersZeroAndTheNextShowLoadsAgain) {
    ScriptedAds& sdk = UseScripted();
    sdk.SetFill(ScriptedAds::Fill::None);
    engine::LogCapture log;
    GoogleAdmob* g = SetUpAdmob();
    Answers ready, result;
    g->ShowRewardBasedVideo(ready.Callback(), result.Callback());
    RunFrames(2);
    EXPECT_EQ(ready.values, std::vector<int>{0});
    EXPECT_TRUE(result.values.empty());
    EXPECT_FALSE(g->loadvideoReq);
    // One failure comes from the load at start, the other from the load this show sent.
    EXPECT_EQ(CountLines(log.Lines(), "HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 2);
    EXPECT_EQ(CountLines(log.Lines(), "Reward based video ad is not ready yet"), 1);
    RunFor(1.0f);
    EXPECT_EQ(sdk.LoadRequests(AdFormat::RewardedVideo), 2) << "no retry by itself";
    // A third request proves that the failure cleared the in-flight flag; if it stayed set, this
    // show would wait for a load that never comes.
    g->ShowRewardBasedVideo(ready.Callback(), result.Callback());
    EXPECT_EQ(sdk.LoadRequests(AdFormat::RewardedVideo), 3);
}

TEST_F(AdNetworkTest, TwoShowsWhileLoadingSendOneLoadAndTheSecondTakesOver) {
    ScriptedAds& sdk = UseScripted({.loadSeconds = 0.5f});
    sdk.SetFill(ScriptedAds::Fill::None);
    engine::LogCapture log;
    GoogleAdmob* g = SetUpAdmob();
    RunFor(0.5f);
    sdk.SetFill(ScriptedAds::Fill::Ready);
    Answers firstReady, firstResult, secondReady, secondResult;
    g->ShowRewardBasedVideo(firstReady.Callback(), firstResult.Callback());
    // The second show replaces the stored callbacks and joins the pending load, so the first
    // caller gets no answer at all, not even 0.
    g->ShowRewardBasedVideo(secondReady.Callback(), secondResult.Callback());
    g->RequestRewardBasedVideo();
    // One load at start and one from the first show; neither the second show nor the direct
    // request adds another.
    EXPECT_EQ(sdk.LoadRequests(AdFormat::RewardedVideo), 2);
    EXPECT_EQ(CountLines(log.Lines(), "RequestRewardBasedVideo True"), 1);
    // Covers the 0.5 s load and the 1.0 s video that follows it.
    RunFor(1.7f);
    EXPECT_TRUE(firstReady.values.empty());
    EXPECT_TRUE(firstResult.values.empty());
    EXPECT_EQ(secondReady.values, std::vector<int>{1});
    EXPECT_EQ(secondResult.values, std::vector<int>{1});
    EXPECT_EQ(CountLines(log.Lines(), "HandleRewardBasedVideoRewarded event received for 1 reward"), 1);
}

TEST_F(AdNetworkTest, EventsThatArriveTwiceChangeNothing) {
    ScriptedAds& sdk = UseScripted();
    GoogleAdmob* g = SetUpAdmob();

    // From the backend's side: a close reported twice for one show reaches the game once, and
    // the backend's own late reward and close for that show are dropped.
    Answers early;
    // A null ready callback is accepted; only the result is of interest here.
    g->ShowRewardBasedVideo(nullptr, early.Callback());
    RunFor(0.1f);
    // Closed 0.1 s into a 1.0 s video, before any reward, so the answer is 0.
    g->rewardBasedVideo->ReportClosed();
    g->rewardBasedVideo->ReportClosed();
    EXPECT_EQ(early.values, std::vector<int>{0});
    // Passes the moment the backend would have ended that video itself, and leaves time for the
    // delayed reload that the next part needs.
    RunFor(1.2f);
    EXPECT_EQ(early.values, std::vector<int>{0});
    ASSERT_TRUE(g->IsVideoReady());

    // At the handlers: a second load event finds nothing armed, a second close no callback.
    Answers ready, paid;
    // Arms the callbacks directly, without a show, so the handlers can be called in a chosen
    // order.
    g->readyAdsEnd = ready.Callback();
    g->showAdsEnd = paid.Callback();
    g->HandleRewardBasedVideoLoaded();
    g->HandleRewardBasedVideoLoaded();
    EXPECT_EQ(ready.values, std::vector<int>{1});
    // One show from the first part and one from the first load event here; the repeated event
    // presents nothing.
    EXPECT_EQ(sdk.Presented(AdFormat::RewardedVideo), 2);
    // The reward must come before the close: it only records success, and the close turns that
    // into the 1 or 0 passed to the callback.
    g->HandleRewardBasedVideoRewarded({1, "reward"});
    g->HandleRewardBasedVideoClosed();
    g->HandleRewardBasedVideoClosed();
    g->HandleRewardBasedVideoFailedToLoad("late");
    RunFor(1.2f);  // the SDK's own close of that video comes too
    EXPECT_EQ(ready.values, std::vector<int>{1});
    EXPECT_EQ(paid.values, std::vector<int>{1});
}

TEST_F(AdNetworkTest, TheBannerIgnoresShowAndHideUntilItHasLoaded) {
    ScriptedAds& sdk = UseScripted({.loadSeconds = 1.0f});
    GoogleAdmob* g = SetUpAdmob();
    g->ShowBanner(false);
    g->ShowBanner(true);
    // The last early call asks to hide. Had it been remembered, the banner would be off screen
    // once loaded.
    g->ShowBanner(false);
    EXPECT_FALSE(g->bannerInit);
    RunFor(1.0f);
    ASSERT_TRUE(g->bannerInit);
    EXPECT_TRUE(sdk.BannerOnScreen()) << "the early hide was ignored";
    g->ShowBanner(false);
    EXPECT_FALSE(sdk.BannerOnScreen());
    g->ShowBanner(true);
    EXPECT_TRUE(sdk.BannerOnScreen());

    // Asking again reuses the view with a plain request.
    auto view = g->bannerView;
    g->RequestBanner();
    EXPECT_EQ(g->bannerView, view);
    EXPECT_TRUE(g->bannerView->lastRequest().testDevices().empty());
}

TEST_F(AdNetworkTest, AClosedInterstitialIsReplacedByAFreshLoad) {
    ScriptedAds& sdk = UseScripted();
    engine::LogCapture log;
    GoogleAdmob* g = SetUpAdmob();
    auto first = g->interstitial;
    ASSERT_TRUE(first->IsLoaded());
    g->ShowInterstitial();
    EXPECT_EQ(sdk.Presented(AdFormat::Interstitial), 1);
    RunFor(1.1f);
    // The old ad is held in a local so it can still be examined after the component has moved on
    // to a new one.
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_NE(g->interstitial, first);
    EXPECT_EQ(sdk.LoadRequests(AdFormat::Interstitial), 2);
    EXPECT_TRUE(g->interstitial->IsLoaded());
    const auto lines = log.Lines();
    EXPECT_EQ(CountLines(lines, "////////////////3"), 1);
    EXPECT_EQ(CountLines(lines, "////////////////4"), 1);

    // Nothing loaded: a show asks for a new one instead.
    sdk.SetFill(ScriptedAds::Fill::None);
    // Expiry makes the loaded ad unusable, so the show finds nothing to present. The count goes
    // from 2 to 3 requests while the shown count stays at 1.
    g->interstitial->ReportExpired();
    g->ShowInterstitial();
    EXPECT_EQ(sdk.Presented(AdFormat::Interstitial), 1);
    EXPECT_EQ(sdk.LoadRequests(AdFormat::Interstitial), 3);
}

TEST_F(AdNetworkTest, TheSecondNetworkAnswersByWhatTheViewerDid) {
    struct Case {
        const char* mode;
        int result;
        bool atOnce;
        const char* logLine;
    };
    // With no ad to give, the answer 0 comes inside the show call itself; skip and watch answer
    // only when the video ends. A null log line means no message is checked.
    const Case cases[] = {
        {"none", 0, true, nullptr},
        {"skip", 0, false, "The ad was skipped before reaching the end."},
        {"watch", 1, false, "The ad was successfully shown."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ResetEngine();
        ResetAllSceneSingletonsForTests();
        ScriptedAds& sdk = UseScripted();
        sdk.SetMode(c.mode);
        engine::LogCapture log;
        VideoAdNetwork* v = VideoAdNetwork::instance();
        // Init comes before the show, since it brings up the advertisement service the show relies
        // on.
        v->Init();
        EXPECT_TRUE(ads::Advertisement::isInitialized());
        Answers result;
        v->ShowRewardedAd(result.Callback());
        EXPECT_EQ(result.values.empty(), !c.atOnce);
        // Outlasts both the skipped and the fully watched video.
        RunFor(1.1f);
        EXPECT_EQ(result.values, std::vector<int>{c.result});
        if (c.logLine) {
            EXPECT_EQ(CountLines(log.Lines(), c.logLine), 1);
        }
    }
}

TEST_F(AdNetworkTest, TheSecondNetworkServesOneVideoAtATimeAndAnswersOnce) {
    UseScripted();
    VideoAdNetwork* v = VideoAdNetwork::instance();
    v->Init();
    Answers first, second;
    v->ShowRewardedAd(first.Callback());
    v->ShowRewardedAd(second.Callback());
    // The refusal goes to the second caller's own callback and leaves the first one's in place,
    // which is paid when its video ends.
    EXPECT_EQ(second.values, std::vector<int>{0}) << "refused at once";
    RunFor(1.1f);
    EXPECT_EQ(first.values, std::vector<int>{1});
    // A repeated result finds the callback already cleared, so the first caller is not paid twice.
    v->HandleShowResult(ads::ShowResult::Finished);
    EXPECT_EQ(first.values.size(), 1u);

    // Capturing starts only now, so the single line expected below is the failure's own and not
    // one from the earlier videos.
    engine::LogCapture log;
    Answers failed;
    // Set by hand so that a failed result can be delivered without a video running.
    v->showAdsEnd = failed.Callback();
    ExpectErrorLine("The ad failed to be shown.");
    v->HandleShowResult(ads::ShowResult::Failed);
    EXPECT_EQ(failed.values, std::vector<int>{0});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "The ad failed to be shown.");
}

}  // namespace
