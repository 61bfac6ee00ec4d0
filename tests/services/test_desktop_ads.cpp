// The desktop ads a player sees: the rewarded-video panel with its countdown and close control,
// the banner strip and the interstitial, drawn over the game scene and tapped through the UI.
#include <cmath>
#include <functional>

#include "app/ObjectPath.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "services/AdsTestSupport.h"
#include "services/DesktopAds.h"
#include "services/GoogleAdmob.h"
#include "services/VideoAdNetwork.h"
#include "support/GameTest.h"
#include "ui/BossBanner.h"

using ads::AdPanel;
using ads::DesktopAds;
using ads_test::Answers;

namespace {

class DesktopAdsTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        GameTest::TearDown();
        ads::AdBackend::ResetForTests();
    }
    DesktopAds& Load(DesktopAds::Settings settings = {.initSeconds = 0, .loadSeconds = 0.2f, .videoSeconds = 2}) {
        ads::AdBackend::Use(std::make_unique<DesktopAds>(settings));
        LoadGame();
        RunFor(0.5f);
        return *ads::AdBackend::CurrentAs<DesktopAds>();
    }
    // A press and release at the object's centre, through the UI as a player's tap.
    void TapObject(engine::GameObject* go) {
        engine::Canvas::UpdateLayouts();
        auto p = app::ScreenCentre(go);
        ASSERT_TRUE(p.has_value());
        engine::Input::InjectMouseMove(*p);
        engine::Input::InjectMouseButton(0, true, *p);
        RunFrames(1);
        engine::Input::InjectMouseButton(0, false, *p);
        RunFrames(1);
    }
    engine::GameObject* CloseControl(AdPanel* panel) { return panel->OnCloseButton->gameObject(); }
    // Frames until the video panel is up (0.5 s of loading overlay), then 0.1 s of it.
    static AdPanel* RunUntilPanel(DesktopAds& sdk) {
        for (int i = 0; i < 120 && !sdk.ShownPanel(); ++i) RunFrames(1);
        RunReal(0.1f);
        return sdk.ShownPanel();
    }
    // Frames for `seconds` of real time: a full-screen ad holds the game's clock still.
    static void RunReal(float seconds) { RunFrames(static_cast<int>(std::ceil(seconds / kStep - 1e-3f))); }
};

// Hears the app's pause and resume, as every component does.
class PauseProbe : public engine::Component {
public:
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    std::vector<bool> heard;
};

TEST_F(DesktopAdsTest, ClosingTheVideoBeforeTheCountdownEndsForfeitsTheReward) {
    DesktopAds& sdk = Load();
    UIManager* ui = UIManager::instance();
    ASSERT_TRUE(GoogleAdmob::instance()->IsVideoReady());
    Answers result;
    ui->StartVideo(result.Callback());
    AdPanel* panel = RunUntilPanel(sdk);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
    EXPECT_EQ(panel->Countdown->text, "Reward in 2 s");
    EXPECT_EQ(panel->CloseLabel->text, "Close: no reward");
    EXPECT_NE(panel->transform()->Find("Notice"), nullptr) << "it says it is a sample ad";
    RunReal(1.0f);
    EXPECT_EQ(panel->Countdown->text, "Reward in 1 s");
    TapObject(CloseControl(panel));
    EXPECT_EQ(sdk.ShownPanel(), nullptr);
    RunFor(0.35f);
    EXPECT_EQ(result.values, std::vector<int>{0});
}

TEST_F(DesktopAdsTest, WatchingToTheEndEarnsTheRewardOnClose) {
    DesktopAds& sdk = Load();
    UIManager* ui = UIManager::instance();
    Answers result;
    ui->StartVideo(result.Callback());
    RunUntilPanel(sdk);
    RunReal(2.0f);
    AdPanel* panel = sdk.ShownPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Countdown->text, "Reward earned!");
    EXPECT_EQ(panel->CloseLabel->text, "Close");
    RunReal(3.0f);
    EXPECT_TRUE(result.values.empty()) << "the viewer closes it";
    TapObject(CloseControl(panel));
    RunFor(0.35f);
    EXPECT_EQ(result.values, std::vector<int>{1});

    // The next video loads 0.1 s after the close and the load time.
    RunFor(0.4f);
    EXPECT_TRUE(GoogleAdmob::instance()->IsVideoReady());
}

TEST_F(DesktopAdsTest, TheVideoPanelTakesEveryPressAboveTheGame) {
    DesktopAds& sdk = Load();
    UIManager::instance()->StartVideo(nullptr);
    ASSERT_NE(RunUntilPanel(sdk), nullptr);
    // The ads canvas draws after the game's canvas.
    auto canvases = engine::Canvas::RootCanvasesInOrder();
    ASSERT_FALSE(canvases.empty());
    EXPECT_EQ(canvases.back()->gameObject()->name(), "AdsCanvas");
    // A tap on the create button behind the panel plants nothing.
    const int seeds = GameManager::instance()->GetSeedCount();
    engine::GameObject* create = engine::GameObject::Find("OnCreateNinja");
    ASSERT_NE(create, nullptr);
    TapObject(create);
    EXPECT_EQ(GameManager::instance()->GetSeedCount(), seeds);
}

// On a phone a full-screen ad covers the app, which is paused and runs no frame until the ad is
// gone: the panel does the same to the game, and the boss countdown stands behind it.
TEST_F(DesktopAdsTest, TheVideoPanelPausesTheAppAndHoldsTheGameClockWhileItCountsDown) {
    DesktopAds& sdk = Load();
    GameManager* gm = GameManager::instance();
    UIManager* ui = UIManager::instance();
    RunFor(1.2f);
    ui->GameStart();
    RunFor(1.05f);
    ASSERT_FALSE(gm->IsPause());
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<PauseProbe>();
    gm->StartBossMode(30);
    RunFor(2.0f);
    ASSERT_TRUE(ui->Banner()->BossMode->activeSelf());

    // A video asked while play runs, as the HUD's ad buttons and the skills ask.
    Answers result;
    ui->StartVideo(result.Callback());
    AdPanel* panel = RunUntilPanel(sdk);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(probe->heard, std::vector<bool>{true}) << "the app is paused under the ad";
    const float clock = gm->GetGameTime();
    const std::string timer = ui->Banner()->BossModeTimer->text;
    RunReal(1.5f);
    EXPECT_FLOAT_EQ(gm->GetGameTime(), clock) << "the game's clock stands";
    EXPECT_EQ(ui->Banner()->BossModeTimer->text, timer) << "the boss countdown with it";
    EXPECT_EQ(panel->Countdown->text, "Reward in 1 s") << "only the panel counts down";
    RunReal(1.0f);
    TapObject(CloseControl(panel));
    EXPECT_EQ(probe->heard, (std::vector<bool>{true, false})) << "and resumed once it is gone";
    RunFor(0.35f);
    EXPECT_EQ(result.values, std::vector<int>{1});
    EXPECT_GT(gm->GetGameTime(), clock);
    RunFor(2.0f);
    EXPECT_NE(ui->Banner()->BossModeTimer->text, timer) << "play and the countdown go on";
}

TEST_F(DesktopAdsTest, EveryFullScreenAdCoversTheAppUntilItsClose) {
    struct Case {
        const char* what;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"the rewarded video", [] { GoogleAdmob::instance()->ShowRewardBasedVideo(nullptr, nullptr); }},
        {"the interstitial", [] { GoogleAdmob::instance()->ShowInterstitial(); }},
        {"the book's video network", [] { VideoAdNetwork::instance()->ShowRewardedAd(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        DesktopAds& sdk = Load();
        auto* probe = engine::GameObject::Create("Probe")->AddComponent<PauseProbe>();
        GameManager* gm = GameManager::instance();
        c.show();
        AdPanel* panel = sdk.ShownPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(probe->heard, std::vector<bool>{true});
        const float clock = gm->GetGameTime();
        RunReal(0.5f);
        EXPECT_FLOAT_EQ(gm->GetGameTime(), clock);
        TapObject(CloseControl(panel));
        EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));
        RunFor(0.2f);
        EXPECT_GT(gm->GetGameTime(), clock);
    }
}

TEST_F(DesktopAdsTest, TheBannerIsAStripAtTheBottomOnceLoaded) {
    DesktopAds& sdk = Load();
    GoogleAdmob* admob = GoogleAdmob::instance();
    ASSERT_TRUE(admob->bannerInit);
    engine::GameObject* strip = sdk.BannerStrip();
    ASSERT_NE(strip, nullptr);
    engine::Canvas::UpdateLayouts();
    // Screen coordinates start at the bottom left, so x and y near 0 with a width of 1080 describe
    // a strip along the bottom edge across the full width.
    const engine::Rect r = strip->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_NEAR(r.x, 0, 1);
    EXPECT_NEAR(r.y, 0, 1);
    EXPECT_NEAR(r.width, 1080, 1);
    EXPECT_LE(r.height, 200);
    admob->ShowBanner(false);
    EXPECT_EQ(sdk.BannerStrip(), nullptr);
    admob->ShowBanner(true);
    // Hiding keeps the strip object, and showing it again brings back the same one instead of
    // building another.
    EXPECT_EQ(sdk.BannerStrip(), strip);
}

TEST_F(DesktopAdsTest, TheInterstitialClosesWithItsControlAndAFreshOneLoads) {
    DesktopAds& sdk = Load();
    GoogleAdmob* admob = GoogleAdmob::instance();
    auto first = admob->interstitial;
    ASSERT_TRUE(first->IsLoaded());
    admob->ShowInterstitial();
    AdPanel* panel = sdk.ShownPanel();
    ASSERT_NE(panel, nullptr);
    // An interstitial has no reward to lose, so its control reads "Close" from the start, with no
    // countdown to wait for.
    EXPECT_EQ(panel->CloseLabel->text, "Close");
    RunFrames(1);
    TapObject(CloseControl(panel));
    // The ad is already destroyed when the tap returns; its replacement then needs 0.2 s to load,
    // which the 0.3 s wait covers.
    EXPECT_TRUE(first->isDestroyed());
    RunFor(0.3f);
    EXPECT_TRUE(admob->interstitial->IsLoaded());
}

TEST_F(DesktopAdsTest, FailingLoadsAnswerZeroWithoutAPanel) {
    DesktopAds& sdk = Load({.initSeconds = 0, .loadSeconds = 0.2f, .videoSeconds = 2, .failLoads = true});
    EXPECT_FALSE(GoogleAdmob::instance()->IsVideoReady());
    // The setting fails every format, not just videos, so the banner is not set up either.
    EXPECT_FALSE(GoogleAdmob::instance()->bannerInit);
    Answers result;
    UIManager::instance()->StartVideo(result.Callback());
    // The show sends a load of its own, which fails after 0.2 s and reaches the caller as a 0. No
    // panel opens and no alert text is left on screen.
    RunFor(0.5f + 0.25f);
    EXPECT_EQ(result.values, std::vector<int>{0});
    EXPECT_EQ(sdk.ShownPanel(), nullptr);
    EXPECT_EQ(UIManager::instance()->AlertText(), "");
}

}  // namespace
