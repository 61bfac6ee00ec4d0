/*
 * Runs the game's three ad formats on the ads SDK: a banner, an interstitial and a rewarded video.
 * Start initialises the SDK once, and its completion handler requests the first two and registers
 * the video's handlers before the first video load is scheduled. For the rewarded video,
 * ShowRewardBasedVideo stores two callbacks that the later load, reward and close events answer,
 * while loadvideoReq keeps a second load from starting beside a running one. SDK handlers that
 * touch the component go through Guarded, so an event arriving after its destruction does nothing.
 */
#include "services/GoogleAdmob.h"

#include <sstream>

#include "engine/core/Log.h"
#include "services/AdConfig.h"

namespace {

// Handlers outlive nothing: each checks that the component is still there.
template <class Fn>
auto Guarded(GoogleAdmob* self, Fn fn) {
    // The handler keeps a handle instead of the raw pointer, because the SDK may call it long
    // after the component has gone. The arguments of the event are passed on after the component,
    // so one wrapper serves events with and without arguments.
    engine::Handle<GoogleAdmob> handle(self);
    return [handle, fn](auto&&... args) {
        if (GoogleAdmob* g = handle.get()) fn(g, std::forward<decltype(args)>(args)...);
    };
}

// How the SDK writes a double: no trailing zeros ("1", "2.5").
std::string Amount(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

void GoogleAdmob::Init() {
    ComponentSingleton<GoogleAdmob>::Init();
    // Only the registered instance is kept across scene loads; a second copy of the component must
    // not make its own object persistent.
    if (registeredInstance() == this && !transform()->parent()) engine::GameObject::DontDestroyOnLoad(gameObject());
}

void GoogleAdmob::Start() {
    if (setUpDone) return;
    setUpDone = true;
    // Everything that needs the SDK waits for this callback. InitVideoReward has to come before
    // LoadVideo, since RequestRewardBasedVideo gives up while rewardBasedVideo is null.
    ads::MobileAds::Initialize(Guarded(this, [](GoogleAdmob* g) {
        g->RequestBanner();
        g->RequestInterstitial();
        g->InitVideoReward();
        g->StartRoutine(g->LoadVideo());
    }));
}

ads::AdRequest GoogleAdmob::TestRequest() const {
    return ads::AdRequest::Builder().AddTestDevice(AdConfig::kTestDeviceId).Build();
}

void GoogleAdmob::ShowBanner(bool enable) {
    if (!bannerInit || !bannerView) return;
    if (enable)
        bannerView->Show();
    else
        bannerView->Hide();
}

void GoogleAdmob::RequestBanner() {
    ads::AdRequest request;
    // Until a banner has loaded, each call builds a new view with its handlers; after that the
    // same view is kept and only given another ad to load.
    if (!bannerInit || !bannerView) {
        engine::Log::Info("RequestBanner");
        bannerView = ads::BannerView::Create(AdConfig::kBannerAdUnitId, ads::AdSize::SmartBanner, ads::AdPosition::Bottom);
        bannerView->OnAdLoaded = Guarded(this, [](GoogleAdmob* g) { g->bannerInit = true; });
        bannerView->OnAdFailedToLoad = [](const std::string&) {};
        bannerView->OnAdOpening = [] {};
        bannerView->OnAdClosed = [] {};
        bannerView->OnAdLeavingApplication = [] {};
        request = TestRequest();
    } else {
        request = ads::AdRequest::Builder().Build();
    }
    bannerView->LoadAd(request);
}

void GoogleAdmob::RequestInterstitial() {
    engine::Log::Info(std::string("RequestInterstitial ") + AdConfig::kInterstitialAdUnitId);
    interstitial = ads::InterstitialAd::Create(AdConfig::kInterstitialAdUnitId);
    interstitial->OnAdLoaded = [] { engine::Log::Info("////////////////1"); };
    interstitial->OnAdFailedToLoad = [](const std::string&) { engine::Log::Info("////////////////2"); };
    interstitial->OnAdOpening = [] { engine::Log::Info("////////////////3"); };
    interstitial->OnAdClosed = Guarded(this, [](GoogleAdmob* g) {
        engine::Log::Info("////////////////4");
        // The SDK copied this handler before calling it: replacing the interstitial here is safe.
        if (g->interstitial) g->interstitial->Destroy();
        g->RequestInterstitial();
    });
    interstitial->OnAdLeavingApplication = [] {};
    interstitial->LoadAd(TestRequest());
}

void GoogleAdmob::ShowInterstitial() {
    // When nothing is loaded this call shows no ad: it only starts a load, which a later call can
    // use.
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
    else
        RequestInterstitial();
}

void GoogleAdmob::InitVideoReward() {
    rewardBasedVideo = ads::RewardBasedVideoAd::Instance();
    rewardBasedVideo->OnAdLoaded = Guarded(this, [](GoogleAdmob* g) { g->HandleRewardBasedVideoLoaded(); });
    rewardBasedVideo->OnAdFailedToLoad =
        Guarded(this, [](GoogleAdmob* g, const std::string& m) { g->HandleRewardBasedVideoFailedToLoad(m); });
    rewardBasedVideo->OnAdOpening = Guarded(this, [](GoogleAdmob* g) { g->HandleRewardBasedVideoOpened(); });
    rewardBasedVideo->OnAdStarted = Guarded(this, [](GoogleAdmob* g) { g->HandleRewardBasedVideoStarted(); });
    rewardBasedVideo->OnAdRewarded =
        Guarded(this, [](GoogleAdmob* g, const ads::Reward& r) { g->HandleRewardBasedVideoRewarded(r); });
    rewardBasedVideo->OnAdClosed = Guarded(this, [](GoogleAdmob* g) { g->HandleRewardBasedVideoClosed(); });
    rewardBasedVideo->OnAdLeavingApplication =
        Guarded(this, [](GoogleAdmob* g) { g->HandleRewardBasedVideoLeftApplication(); });
}

void GoogleAdmob::RequestRewardBasedVideo() {
    engine::Log::Info(std::string("RequestRewardBasedVideo ") + (loadvideoReq ? "True" : "False"));
    // One load at a time: the flag is cleared by either load result, so a request made in between
    // is dropped and shares the outcome of the running one.
    if (loadvideoReq) return;
    if (!rewardBasedVideo) {
        engine::Log::Warning("The rewarded video is not set up yet (InitVideoReward runs once the SDK has started)");
        return;
    }
    engine::Log::Info("RequestRewardBasedVideo ");
    rewardBasedVideo->LoadAd(TestRequest(), AdConfig::kRewardedVideoAdUnitId);
    loadvideoReq = true;
}

bool GoogleAdmob::IsVideoReady() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

void GoogleAdmob::ShowRewardBasedVideo(std::function<void(int)> ready, std::function<void(int)> result) {
    // Both callbacks and the cleared reward flag must be in place before Show or a load, because
    // the events that follow read them.
    redwardSuccess = false;
    showAdsEnd = std::move(result);
    readyAdsEnd = std::move(ready);
    if (IsVideoReady()) {
        engine::Log::Info("Reward based video ad show");
        rewardBasedVideo->Show();
        // Used now: a load result that arrives later has no one to tell.
        auto readyNow = std::move(readyAdsEnd);
        readyAdsEnd = nullptr;
        if (readyNow) readyNow(1);
        return;
    }
    engine::Log::Info("Reward based video ad is not ready yet");
    // With a load already running, its result answers the armed ready callback. Before
    // InitVideoReward has run the request is only logged, and the callback stays armed for the
    // first load after set-up.
    if (!loadvideoReq) RequestRewardBasedVideo();
}

// The result callback and a running load are left alone. A video that loads after this stays
// loaded, so the next show request can play it at once.
void GoogleAdmob::CancelShowRewardBasedVideo() { readyAdsEnd = nullptr; }

engine::Routine GoogleAdmob::LoadVideo() {
    co_await engine::WaitSeconds(0.1f);
    RequestRewardBasedVideo();
}

void GoogleAdmob::HandleRewardBasedVideoLoaded() {
    engine::Log::Info("HandleRewardBasedVideoLoaded event received");
    // Cleared before the callback runs, so the flag no longer blocks a request made from inside
    // it.
    loadvideoReq = false;
    if (!readyAdsEnd) return;
    // Fired once: a second load event for the same request finds nothing armed.
    auto ready = std::move(readyAdsEnd);
    readyAdsEnd = nullptr;
    // The requester hears 1 before the video opens, the reverse of the order in
    // ShowRewardBasedVideo, where Show comes first.
    ready(1);
    if (rewardBasedVideo) rewardBasedVideo->Show();
}

void GoogleAdmob::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    engine::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    // No new load is scheduled after a failure; the next show request, or the close of a video,
    // starts one. The requester gets ready(0) and its result callback is not called.
    loadvideoReq = false;
    if (!readyAdsEnd) return;
    auto ready = std::move(readyAdsEnd);
    readyAdsEnd = nullptr;
    ready(0);
}

void GoogleAdmob::HandleRewardBasedVideoRewarded(const ads::Reward& reward) {
    engine::Log::Info("HandleRewardBasedVideoRewarded event received for " + Amount(reward.Amount) + " " + reward.Type);
    // Only noted here; the requester is told when the video closes.
    redwardSuccess = true;
}

void GoogleAdmob::HandleRewardBasedVideoClosed() {
    readyAdsEnd = nullptr;
    // The next load waits 0.1 s. If the result callback below starts a request first, loadvideoReq
    // is already set when LoadVideo resumes, and its own request is dropped.
    StartRoutine(LoadVideo());
    // The outcome is copied and the flag reset before the callback, which may begin another
    // request. A reward followed by the close gives result(1); a close without a reward gives
    // result(0).
    const int paid = redwardSuccess ? 1 : 0;
    redwardSuccess = false;
    // Answered once: the callback is taken before it runs (it may start the next request).
    auto result = std::move(showAdsEnd);
    showAdsEnd = nullptr;
    if (result) result(paid);
}

void GoogleAdmob::HandleRewardBasedVideoLeftApplication() {
    engine::Log::Info("HandleRewardBasedVideoLeftApplication event received");
}
