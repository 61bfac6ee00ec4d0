/*
 * Passes the game's ad calls to the one installed backend and turns that backend's reports into
 * state and handler calls. A unit goes from StartLoad through ReportLoaded, StartShow and
 * ReportOpening to ReportClosed, and its flags decide which step is let through; MarkDestroyed
 * ends the path for good. The backend also owns the rewarded-video object and the second network's
 * started flag, so replacing it starts both afresh. CoverApp and UncoverApp must be called in
 * pairs, since they keep a count.
 */
#include "services/AdSdk.h"

#include "engine/core/App.h"
#include "engine/platform/Display.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/AdHost.h"
#include "services/DesktopAds.h"
#include "services/ScriptedAds.h"

namespace ads {

namespace {

// Returned by reference so that Current, Use and ResetForTests change the same pointer; as a local
// static it is built on the first call, whatever the order of static initialisation elsewhere.
std::unique_ptr<AdBackend>& Installed() {
    static std::unique_ptr<AdBackend> backend;
    return backend;
}

const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::RewardedVideo: return "rewarded video";
    }
    return "ad";
}

}  // namespace

AdRequest::Builder& AdRequest::Builder::AddTestDevice(std::string deviceId) {
    devices.push_back(std::move(deviceId));
    return *this;
}

AdRequest AdRequest::Builder::Build() const {
    AdRequest r;
    r.devices = devices;
    return r;
}

// ---- AdUnit ----

AdUnit::AdUnit(AdFormat format, std::string unitId) : adFormat(format), unitId(std::move(unitId)) {}

// The handler is copied first: it may replace or destroy the object that holds it.
void AdUnit::Fire(const std::function<void()>& handler) {
    if (!handler) return;
    std::function<void()> copy = handler;
    copy();
}

// The unit must already be held by a shared_ptr, as the Create functions do, because
// shared_from_this throws otherwise. The loaded flag is left alone: an ad loaded earlier can still
// be shown until the new load is answered, and a failed answer clears it.
void AdUnit::StartLoad(const AdRequest& r) {
    if (destroyed) {
        engine::Log::Warning(std::string("A destroyed ") + FormatName(adFormat) + " cannot load; create a new one");
        return;
    }
    request = r;
    loading = true;
    AdBackend::Current().Load(shared_from_this());
}

bool AdUnit::StartShow() {
    if (destroyed || !loaded || showing) {
        engine::Log::Warning(std::string("No ") + FormatName(adFormat) + " is loaded to show; load one first");
        return false;
    }
    // Cleared before Present, because showing turns true only at ReportOpening; until then this
    // flag is what turns a second Show away.
    loaded = false;  // a shown ad is used up
    AdBackend::Current().Present(shared_from_this());
    return true;
}

void AdUnit::MarkDestroyed() {
    destroyed = true;
    loaded = loading = showing = false;
}

void AdUnit::ReportLoaded() {
    // A late answer to a destroyed unit stops here. The flags are set before the handler runs, so
    // the handler may call Show straight away.
    if (destroyed) return;
    loading = false;
    loaded = true;
    Fire(OnAdLoaded);
}

void AdUnit::ReportFailedToLoad(const std::string& message) {
    if (destroyed) return;
    loading = false;
    loaded = false;
    if (OnAdFailedToLoad) {
        // Copied for the same reason as in Fire, which takes only handlers without arguments.
        auto copy = OnAdFailedToLoad;
        copy(message);
    }
}

void AdUnit::ReportOpening() {
    if (destroyed) return;
    showing = true;
    Fire(OnAdOpening);
}

void AdUnit::ReportClosed() {
    if (destroyed || !showing) return;  // a second close of the same show is dropped
    // Cleared before the handler runs, so that OnAdClosed may load and show the next ad from
    // inside the event.
    showing = false;
    Fire(OnAdClosed);
}

void AdUnit::ReportLeftApplication() {
    if (destroyed) return;
    Fire(OnAdLeavingApplication);
}

// No handler hears of it; the next StartShow finds nothing loaded, logs that and returns false.
void AdUnit::ReportExpired() { loaded = false; }

// ---- BannerView ----

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : AdUnit(AdFormat::Banner, std::move(adUnitId)), bannerSize(size), bannerPosition(position) {}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
    return std::make_shared<BannerView>(std::move(adUnitId), size, position);
}

void BannerView::LoadAd(const AdRequest& r) {
    // The backend puts the banner on screen when the load lands, unless it is hidden by then.
    StartLoad(r);
}

void BannerView::Show() {
    // Set before BannerChanged, so that a backend asking isOnScreen there gets the new answer.
    hidden = false;
    AdBackend::Current().BannerChanged(std::static_pointer_cast<BannerView>(shared_from_this()));
}

void BannerView::Hide() {
    hidden = true;
    AdBackend::Current().BannerChanged(std::static_pointer_cast<BannerView>(shared_from_this()));
}

void BannerView::Destroy() {
    // Marked first, so isOnScreen is already false when the backend is told.
    MarkDestroyed();
    AdBackend::Current().BannerChanged(std::static_pointer_cast<BannerView>(shared_from_this()));
}

// ---- InterstitialAd ----

InterstitialAd::InterstitialAd(std::string adUnitId) : AdUnit(AdFormat::Interstitial, std::move(adUnitId)) {}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    return std::make_shared<InterstitialAd>(std::move(adUnitId));
}

void InterstitialAd::LoadAd(const AdRequest& r) { StartLoad(r); }
void InterstitialAd::Show() { StartShow(); }
void InterstitialAd::Destroy() { MarkDestroyed(); }

// ---- RewardBasedVideoAd ----

RewardBasedVideoAd::RewardBasedVideoAd() : AdUnit(AdFormat::RewardedVideo, "") {}

// The object lives in the backend: after Use, this returns a new one without the handlers set on
// the old, so callers fetch it again and set them anew.
std::shared_ptr<RewardBasedVideoAd> RewardBasedVideoAd::Instance() {
    AdBackend& backend = AdBackend::Current();
    if (!backend.rewardedVideo) backend.rewardedVideo = std::make_shared<RewardBasedVideoAd>();
    return backend.rewardedVideo;
}

void RewardBasedVideoAd::LoadAd(const AdRequest& r, const std::string& adUnitId) {
    if (adUnitId.empty()) {
        engine::Log::Warning("A rewarded video needs an ad unit id to load");
        return;
    }
    // The object is made with an empty id, so each load brings its own.
    SetAdUnitId(adUnitId);
    StartLoad(r);
}

void RewardBasedVideoAd::Show() { StartShow(); }

void RewardBasedVideoAd::ReportStarted() {
    if (isDestroyed() || !isShowing()) return;
    Fire(OnAdStarted);
}

void RewardBasedVideoAd::ReportRewarded(const Reward& reward) {
    // Counts only between opening and close, so a backend must report the reward before
    // ReportClosed; one that arrives later is dropped.
    if (isDestroyed() || !isShowing()) return;
    if (OnAdRewarded) {
        auto copy = OnAdRewarded;
        copy(reward);
    }
}

// ---- start-up calls ----

void MobileAds::Initialize(std::function<void()> done) { AdBackend::Current().Initialize(std::move(done)); }

void Advertisement::Initialize(const std::string& gameId) {
    if (gameId.empty()) {
        engine::Log::Warning("The video network needs a game id to start");
        return;
    }
    AdBackend& backend = AdBackend::Current();
    backend.InitializeNetwork(gameId);
    backend.networkInitialized = true;
}

bool Advertisement::isInitialized() { return AdBackend::Current().networkInitialized; }

bool Advertisement::IsReady(const std::string& placementId) {
    AdBackend& backend = AdBackend::Current();
    // The flag is tested first, so the backend is not asked about a placement before its network
    // was started.
    return backend.networkInitialized && backend.IsPlacementReady(placementId);
}

void Advertisement::Show(const std::string& placementId, ShowOptions options) {
    AdBackend& backend = AdBackend::Current();
    auto done = std::move(options.resultCallback);
    if (!backend.networkInitialized || !backend.IsPlacementReady(placementId)) {
        // The network answers a show it cannot serve as failed, like any other result: later.
        AdBackend::Post(0, [done] {
            if (done) done(ShowResult::Failed);
        });
        return;
    }
    backend.ShowPlacement(placementId, std::move(done));
}

// ---- AdBackend ----

AdBackend& AdBackend::Current() {
    // The choice below is made once and kept until Use or ResetForTests; a display that appears
    // later does not change it.
    std::unique_ptr<AdBackend>& backend = Installed();
    if (!backend) {
        engine::Display* display = engine::Display::Current();
        if (display && !display->headless())
            backend = std::make_unique<DesktopAds>();
        else
            backend = std::make_unique<ScriptedAds>();
        engine::Log::Info(std::string("Ads: the ") + backend->Name() + " backend");
    }
    return *backend;
}

void AdBackend::Use(std::unique_ptr<AdBackend> backend) {
    if (!backend) return;
    // The ad on show goes with its backend: the app is not left covered.
    if (Installed())
        while (Installed()->CoversApp()) Installed()->UncoverApp();
    Installed() = std::move(backend);
    engine::Log::Info(std::string("Ads: the ") + Installed()->Name() + " backend");
}

void AdBackend::ResetForTests() { Installed().reset(); }

void AdBackend::CoverApp() {
    // Only the first cover saves the time scale. With a scale of 1, the first call saves 1 and
    // sets 0; a second call that saved again would store 0, and the last UncoverApp would leave
    // the game standing still.
    if (covers++ > 0) return;
    scaleBeforeCover = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    // An app already in the background (a minimised window) is the system's to bring back.
    pausedTheApp = !engine::App::IsApplicationPaused();
    if (pausedTheApp) engine::App::SetApplicationPaused(true);
}

void AdBackend::UncoverApp() {
    // Zero is tested before the decrement, so a surplus call neither takes the count below zero
    // nor restores an old scale.
    if (covers == 0 || --covers > 0) return;
    engine::Time::SetTimeScale(scaleBeforeCover);
    if (pausedTheApp) engine::App::SetApplicationPaused(false);
    pausedTheApp = false;
}

}  // namespace ads
