// The start-up scene as the app opens it: agreement, banner, sign-in settings and the switch.
#include <gtest/gtest.h>

#include "app/ObjectPath.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/UIButton.h"
#include "engine/media/VideoPlayer.h"
#include "startup/InitLoading.h"
#include "support/StartupTest.h"

using testing_support::StartupTest;

namespace {

// Fixture that opens the real start-up scene against the local server and presses its buttons by
// path. Times are measured on the engine's clock, so the waits between banner, close and scene
// switch can be checked closely.
class Startup : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        bannerdev::WritePicture((dir / "www" / "one.png").string(), 90, 160, 1);
        bannerdev::WritePicture((dir / "www" / "two.png").string(), 90, 160, 2);
    }
    void OpenStartup() { engine::SceneManager::LoadSceneNow(content::scene::kStartupScene); }
    // An empty handle counts as not active, so the checks also work on objects that are gone.
    // Hidden parents count too.
    static bool Active(const engine::Handle<engine::GameObject>& h) { return h && h->activeInHierarchy(); }
    static BannerManager* Banners() { return BannerManager::instance(); }
    static int Scene() { return engine::SceneManager::GetActiveSceneIndex(); }
    static engine::Button* ButtonAt(const std::string& path) {
        std::string error;
        engine::GameObject* go = app::FindByPath(path, error);
        EXPECT_NE(go, nullptr) << error;
        // EXPECT_NE does not stop the function, so the null case is handled here and the caller
        // gets a null button.
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    static void Click(const std::string& path) {
        engine::Button* b = ButtonAt(path);
        // ASSERT leaves only this helper and not the test, which goes on with the failure
        // recorded.
        ASSERT_NE(b, nullptr) << path;
        b->onClick.Invoke();
    }
    // The agreement given and the banner file cached: the local path in this bucket.
    void CacheBanners(const std::vector<std::pair<std::string, std::string>>& records) {
        // Runs one full network load with a throwaway service, so the disk and the preferences
        // hold what a later start in the same bucket needs.
        Serve("banner.txt", Config(records));
        engine::PlayerPrefs::SetInt(BannerManager::kAgreementKey, 1);
        BannerManager* bm = MakeBannerService();
        ASSERT_TRUE(LoadAndWait(bm));
        // The video object is destroyed on its own beside the service's object. With the
        // singletons reset as well, OpenStartup builds new ones, while the files and preferences
        // stay.
        engine::GameObject::DestroyImmediate(bm->AdsVideo.get());
        engine::GameObject::DestroyImmediate(bm->gameObject());
        ResetAllSceneSingletonsForTests();
    }
    // Seconds of game time until `done`, or a negative number after `limit`.
    double TimeUntil(const std::function<bool()>& done, float limit) {
        const double start = engine::Time::timeAsDouble();
        // -1 on a timeout lies outside the tolerances used here, so an event that never comes
        // fails the same EXPECT_NEAR.
        return RunUntil(done, limit) ? engine::Time::timeAsDouble() - start : -1;
    }
};

}  // namespace

// Two conditions must be met before the sequence moves on: the banner's report, here a failure,
// and the player's agreement. Without a banner it closes by itself and then switches scenes.
TEST_F(Startup, FirstStartWithoutNetworkAsksOnceThenLoadsTheGame) {
    server->Stop();
    OpenStartup();
    BannerManager* bm = Banners();
    RunFor(0.1f);
    EXPECT_TRUE(Active(bm->logo));
    EXPECT_TRUE(Active(bm->LoadingBar));
    EXPECT_FALSE(Active(bm->Agreement));
    RunForPaced(0.5f);
    EXPECT_TRUE(Active(bm->Agreement));
    EXPECT_FALSE(Active(bm->LoadingBar));
    RunFor(2);
    EXPECT_EQ(Scene(), 0);  // the sequence waits for the player without limit

    // The view buttons open the two pages and leave the panel up.
    Click("OnViewAgreement01");
    Click("OnViewAgreement02");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://terms.test/terms", "https://terms.test/privacy"}));
    EXPECT_TRUE(Active(bm->Agreement));

    engine::LogCapture log;
    // Looked up once, so both presses go to the same button even though the first one hides the
    // panel.
    engine::Button* agree = ButtonAt("OnAgree");
    ASSERT_NE(agree, nullptr);
    agree->onClick.Invoke();
    agree->onClick.Invoke();  // a second press (the same frame, say) counts for nothing
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AgreementCheck", 0), 1);
    EXPECT_FALSE(Active(bm->Agreement));
    EXPECT_TRUE(Active(bm->LoadingBar));
    auto* init = engine::World::FindObjectOfType<InitLoading>();
    ASSERT_NE(init, nullptr);
    // One step for the banner report and one for the agreement. A second press that counted would
    // give 3.
    EXPECT_EQ(init->step, 2);
    EXPECT_NEAR(TimeUntil([&] { return init->closed(); }, 2), 0.6, 0.11);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CloseBanner Start "));
    EXPECT_EQ(bm->ShownBanner(), nullptr);
    // The game scene 3 s after the decision; the banner service came along.
    EXPECT_NEAR(TimeUntil([] { return Scene() == 1; }, 4), 3.0, 0.05);
    // The service has to outlive the scene switch as the same object, since the game scene uses
    // its logo and loading bar.
    EXPECT_TRUE(BannerManager::CheckInstance());
    EXPECT_EQ(BannerManager::instance(), bm);
    // The game hides the logo and the loading bar once it is ready.
    RunFor(1.8f);
    EXPECT_FALSE(Active(bm->logo));
    EXPECT_FALSE(Active(bm->LoadingBar));
}

TEST_F(Startup, ACachedBannerShowsAfterOneSecondAndClosingLeadsOnThreeSecondsLater) {
    CacheBanners({{"1", "one.png"}});
    // Counted after the caching load, so any request made by the start itself shows up as a
    // difference.
    const int requests = server->TotalRequests();
    OpenStartup();
    BannerManager* bm = Banners();
    const double shownAt = TimeUntil([&] { return bm->ShownBanner() != nullptr; }, 3);
    EXPECT_NEAR(shownAt, 1.0, 0.05);
    EXPECT_EQ(server->TotalRequests(), requests);
    engine::Image* image = bm->bannerImageFull.get();
    ASSERT_TRUE(image && image->gameObject()->activeInHierarchy());
    ASSERT_TRUE(image->sprite);
    // 90 is the width of the picture written in SetUp, so the sprite comes from the stored file
    // and not from a placeholder.
    EXPECT_EQ(image->sprite->rect().width, 90);
    EXPECT_EQ(image->sprite->pivot().x, 0.5f);
    EXPECT_EQ(image->sprite->pixelsPerUnit(), 100.0f);
    EXPECT_TRUE(Active(bm->logo));
    EXPECT_FALSE(Active(bm->logoGame));
    EXPECT_FALSE(Active(bm->LoadingBar));
    ASSERT_TRUE(bm->ButtonClose && bm->ButtonClose->gameObject()->activeInHierarchy());

    int closes = 0;
    // The scene's own callback is taken out and wrapped in a counter. It still has to be called,
    // because it leads on to the game scene. The wrapper keeps a copy of its own.
    const auto original = std::move(bm->closeCB);
    bm->closeCB = [&, original] {
        ++closes;
        original();
    };
    engine::Button* close = ButtonAt("ButtonClose");
    ASSERT_NE(close, nullptr);
    close->onClick.Invoke();
    // The banner is already closed by the first press, so this one must not run the callback again
    // and start a second switch.
    close->onClick.Invoke();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(image->gameObject()->activeInHierarchy());
    EXPECT_FALSE(bm->ButtonClose->gameObject()->activeInHierarchy());
    // The close button only closes; the store page belongs to a press on the banner itself.
    EXPECT_TRUE(opened.empty());
    const double switchAt = TimeUntil([] { return Scene() == 1; }, 4);
    EXPECT_NEAR(switchAt, 3.0, 0.05);
}

TEST_F(Startup, ClickingTheBannerOpensItsStorePageSendsTheEventAndCloses) {
    CacheBanners({{"1", "one.png"}});
    OpenStartup();
    BannerManager* bm = Banners();
    ASSERT_TRUE(RunUntil([&] { return bm->ShownBanner() != nullptr; }, 3));
    Click("bannerImageFull");
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/details?id=com.test.app1"});
    const auto events = engine::Analytics::SentEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "clickBanner");
    // The parameter named url carries the product id, while img carries the picture's address.
    EXPECT_EQ(std::get<std::string>(events[0].parameters.at("url")), "com.test.app1");
    EXPECT_EQ(std::get<std::string>(events[0].parameters.at("img")), server->Url("/one.png"));
    // A click also closes the banner, so the sequence goes on exactly as after the close button,
    // with the switch 3 s later.
    EXPECT_EQ(bm->ShownBanner(), nullptr);
    EXPECT_FALSE(bm->bannerImageFull->gameObject()->activeInHierarchy());
    EXPECT_NEAR(TimeUntil([] { return Scene() == 1; }, 4), 3.0, 0.05);
}

TEST_F(Startup, BannersThatCannotShowLeadStraightToTheCloseCallback) {
    // A failed download (no file name), a truncated picture, a video that is not a video.
    Serve("cut.png", Read(dir / "www" / "one.png").substr(0, 60));
    // The picture is cut to its first 60 bytes, so it downloads and is stored like any file and
    // fails only when it is decoded.
    ExpectErrorLine("Texture 'cut.png': cannot decode PNG");
    Serve("fake.mp4", "this is not a video at all");
    struct Case {
        const char* file;
    };
    for (const char* file : {"missing.png", "cut.png", "fake.mp4"}) {
        SCOPED_TRACE(file);
        // Removes the stored bucket, so each round loads its own configuration from the server.
        engine::PlayerPrefs::DeleteAll();
        Serve("banner.txt", Config({{"1", file}}));
        BannerManager* bm = MakeBannerService();
        ASSERT_TRUE(LoadAndWait(bm));
        // The load counts as ready even though nothing can be shown; the failure appears only in
        // ShowFullBanner.
        EXPECT_EQ(reports, std::vector<bool>{true});
        int closes = 0;
        bm->ShowFullBanner([&] { ++closes; });
        // The callback has run by the time ShowFullBanner returns. If it did not, the start-up
        // would wait for a close button that is not there.
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(bm->ButtonClose->gameObject()->activeSelf());
        EXPECT_FALSE(bm->bannerImageFull->gameObject()->activeSelf());
        EXPECT_FALSE(bm->bannerVideoFull->activeSelf());
        // Closing when nothing is shown must not call back a second time.
        bm->OnClose();
        EXPECT_EQ(closes, 1);
        engine::GameObject::DestroyImmediate(bm->AdsVideo.get());
        engine::GameObject::DestroyImmediate(bm->gameObject());
        ResetAllSceneSingletonsForTests();
    }
}

TEST_F(Startup, AVideoBannerPlaysTheStoredFileAndStopsWhenClosed) {
    ASSERT_TRUE(bannerdev::WriteVideo((dir / "www" / "clip.mp4").string(), 64, 112, 24, 12, true));
    CacheBanners({{"1", "clip.mp4"}});
    OpenStartup();
    BannerManager* bm = Banners();
    ASSERT_TRUE(RunUntil([&] { return bm->ShownBanner() != nullptr; }, 3));
    auto* player = bm->AdsVideo->GetComponent<engine::VideoPlayer>();
    ASSERT_TRUE(player->isPlaying());
    // The player opens the file in the banner folder, so showing the video needs no network.
    EXPECT_EQ(player->url, (BannerDir() / "clip.mp4").string());
    EXPECT_TRUE(Active(bm->bannerVideoFull));
    RunFor(0.5f);
    EXPECT_GT(player->frame(), 4);
    ASSERT_NE(player->currentFrame(), nullptr);
    // 64 is the width the clip was written with, which shows that a real frame was decoded.
    EXPECT_EQ(player->currentFrame()->width, 64);
    Click("bannerVideoFull");
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/details?id=com.test.app1"});
    // Pressing the banner has to stop the player too and not just hide the picture.
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(Active(bm->bannerVideoFull));
}

TEST_F(Startup, TwoBannersAreEachChosenOverRepeatedStarts) {
    Serve("banner.txt", Config({{"1", "one.png"}, {"1", "two.png"}}));
    BannerManager* bm = MakeBannerService();
    ASSERT_TRUE(LoadAndWait(bm));
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // Fixed seeds make the choices repeatable. With 20 draws, a choice that reaches both
        // entries is all but certain to show each of them.
        engine::Random::InitState(seed);
        bm->ShowFullBanner([] {});
        ASSERT_NE(bm->ShownBanner(), nullptr);
        seen.insert(*bm->ShownBanner()->fileName);
        // Closes the banner before the next draw, so each round starts with none shown.
        bm->OnClose();
    }
    EXPECT_EQ(seen, (std::set<std::string>{"one.png", "two.png"}));
}

TEST_F(Startup, TheBannerReportCountsOnceWhateverItsCallbackIsCalledWith) {
    // The service's own report stays away, so the two calls below are the only ones that reach the
    // sequence.
    server->SetRoute("/banner.txt", bannerdev::Route::Silent());
    engine::PlayerPrefs::SetInt(BannerManager::kAgreementKey, 0);
    OpenStartup();
    RunFrames(1);
    auto* init = engine::World::FindObjectOfType<InitLoading>();
    ASSERT_NE(init, nullptr);
    // A copy, so it can be called twice whatever the service does with its own after the first
    // call.
    const std::function<void(bool)> report = Banners()->readyCB;
    ASSERT_TRUE(report);
    report(true);
    report(false);
    // Two reports raise the step by one in all. Otherwise a repeated report could take the place
    // of the agreement.
    EXPECT_EQ(init->step, 1);
    EXPECT_FALSE(init->bannerReady);
}

TEST_F(Startup, SignInSettingsDecideWhetherTheGameServiceStarts) {
    struct Case {
        bool useGooglePlay, delayed;
        // An absent key and a stored 0 are separate cases, and both mean no sign-in on the delayed
        // setting.
        int login;  // -1: key absent
        bool signIn;
    };
    // UseGooglePlay signs in by itself. The delayed setting does so only with a stored login of 1,
    // and with both off the stored 1 is ignored.
    const Case cases[] = {{false, true, -1, false}, {false, true, 0, false}, {false, true, 1, true},
                          {true, false, -1, true},  {false, false, 1, false}};
    server->Stop();
    engine::PlayerPrefs::SetInt(BannerManager::kAgreementKey, 1);
    // Two empty scenes: 7 is the neutral starting place of each round and 8 the target of the
    // switch, so no game scene has to be built.
    engine::SceneManager::RegisterScene(7, [] {});
    engine::SceneManager::RegisterScene(8, [] {});
    for (const Case& c : cases) {
        // Leaves scene 8 from the round before; otherwise the wait for the switch would be over at
        // once.
        engine::SceneManager::LoadSceneNow(7);
        SCOPED_TRACE(testing::Message() << c.useGooglePlay << c.delayed << c.login);
        engine::PlayerPrefs::DeleteKey(InitLoading::kGooglePlayLoginKey);
        if (c.login >= 0) engine::PlayerPrefs::SetInt(InitLoading::kGooglePlayLoginKey, c.login);
        int uses = 0, starts = 0;
        InitLoading* init = nullptr;
        {
            // The whole set-up happens inside the scope, so the settings and callbacks are in
            // place before the sequence begins to run.
            engine::World::BuildScope scope;
            BannerManager* bm = content::BuildStartupSurvivors();
            init = engine::GameObject::Create("InitLoading")->AddComponent<InitLoading>();
            init->bannerManager = bm;
            init->UseGooglePlay = c.useGooglePlay;
            init->UseGooglePlayDelayed = c.delayed;
            init->nextScene = 8;
            // Adds the flag itself, so only calls with true count; a call with false leaves the
            // number at 0.
            init->gameService.SetUseGooglePlayGame = [&](bool use) { uses += use; };
            init->gameService.InitializeGPGS = [&](std::function<void(bool)> done) {
                ++starts;
                done(false);  // a refused sign-in does not stop the switch
            };
        }
        ASSERT_TRUE(RunUntil([&] { return init->closed(); }, 5));
        EXPECT_EQ(starts, c.signIn ? 1 : 0);
        EXPECT_EQ(uses, c.signIn ? 1 : 0);
        // The switch comes 3 s later, sign-in or not.
        EXPECT_NEAR(TimeUntil([] { return Scene() == 8; }, 4), 3.0, 0.05);
        // The service outlives the scene switch, so it and its video object are removed by hand
        // before the next round builds its own.
        engine::GameObject::DestroyImmediate(BannerManager::instance()->AdsVideo.get());
        engine::GameObject::DestroyImmediate(BannerManager::instance()->gameObject());
        ResetAllSceneSingletonsForTests();
    }
}

// Opening the game scene without the start-up scene still has to supply the banner service with
// its logo and loading bar, because the game hides both when it is ready. The agreement is not
// asked here.
TEST_F(Startup, TheGameSceneOpenedDirectlyGetsTheStartupSurvivors) {
    content::StartOn(content::scene::kGameScene);
    EXPECT_EQ(Scene(), 1);
    ASSERT_TRUE(BannerManager::CheckInstance());
    BannerManager* bm = Banners();
    EXPECT_TRUE(Active(bm->logo));
    EXPECT_TRUE(Active(bm->LoadingBar));
    EXPECT_FALSE(Active(bm->Agreement));
    RunFor(1.7f);
    EXPECT_FALSE(Active(bm->logo));
    EXPECT_FALSE(Active(bm->LoadingBar));
}
