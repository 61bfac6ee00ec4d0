#include "startup/InitLoading.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

void InitLoading::Awake() { StartRoutine(GameInit()); }

engine::Routine InitLoading::GameInit() {
    step = 0;
    bannerReady = false;
    bannerCounted = agreementCounted = false;
    BannerManager* banners = bannerManager.get();
    if (!banners) {
        engine::Log::Error("InitLoading: the scene gives no BannerManager; going on without banners");
        step = 2;
        CloseBanner();
        co_return;
    }
    banners->ShowLogo(true);
    banners->ShowLoadingBar(true);
    // Each precondition counts once, whatever its callback is called with or how often.
    banners->LoadBanner([this](bool result) {
        bannerReady = result;
        if (bannerCounted) return;
        bannerCounted = true;
        ++step;
    });
    co_await engine::WaitSeconds(0.5f);

    if (engine::PlayerPrefs::GetInt(BannerManager::kAgreementKey, 0) != 0) {
        agreementCounted = true;
        ++step;
    } else {
        banners->ShowLoadingBar(false);
        banners->ShowAgreement([this] {
            if (BannerManager* b = bannerManager.get()) b->ShowLoadingBar(true);
            if (agreementCounted) return;
            agreementCounted = true;
            ++step;
        });
    }
    // Waits for the banner report (which comes within the load limit) and for the agreement.
    while (step < 2) co_await engine::WaitSeconds(0.1f);
    co_await engine::WaitSeconds(0.5f);

    banners = bannerManager.get();
    if (bannerReady && banners) {
        banners->ShowLoadingBar(false);
        banners->ShowFullBanner([this] { CloseBanner(); });
    } else {
        CloseBanner();
    }
}

void InitLoading::CloseBanner() {
    // The banner's close, click and failure all lead here: the switch is planned once.
    if (closeStarted) return;
    closeStarted = true;
    engine::Log::Info("CloseBanner Start " + std::to_string(engine::Time::realtimeSinceStartup()));
    if (BannerManager* banners = bannerManager.get()) {
        banners->ShowLogo(true);
        banners->ShowLoadingBar(true);
    }
    const bool signIn =
        UseGooglePlay || (UseGooglePlayDelayed && engine::PlayerPrefs::GetInt(kGooglePlayLoginKey, 0) == 1);
    if (signIn) {
        gameService.SetUse(true);
        // The sign-in runs on in the background; its result does not hold up the switch.
        gameService.Initialize([](bool) {});
    }
    const int scene = nextScene;
    StartRoutine(ShowWait(kSwitchDelay, [scene] { engine::SceneManager::LoadScene(scene); }));
}

engine::Routine InitLoading::ShowWait(float time, std::function<void()> callback) {
    co_await engine::WaitSeconds(time);
    if (callback) callback();
}
