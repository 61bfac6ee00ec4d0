// Our ad layer: the calls the game makes on the two ad SDKs (AdMob-style banner, interstitial and
// rewarded video; a second network with one rewarded placement), over a backend that decides how
// ads load and how they are presented (DesktopAds draws them, ScriptedAds plays a script).
//
// Every event of an ad object arrives on the main thread, from the frame loop, never inside the
// call that caused it: LoadAd returns before OnAdLoaded fires. Events of a destroyed object are
// dropped. A handler may destroy or replace the object whose event it is handling.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/PostingBackend.h"

namespace ads {

// What an ad request carries: the devices that are to be served test ads.
class AdRequest {
public:
    class Builder {
    public:
        Builder& AddTestDevice(std::string deviceId);
        AdRequest Build() const;

    private:
        std::vector<std::string> devices;
    };
    const std::vector<std::string>& testDevices() const { return devices; }

private:
    std::vector<std::string> devices;
};

enum class AdFormat { Banner, Interstitial, RewardedVideo };
// Smart banner: the full screen width, a height that suits the screen.
enum class AdSize { SmartBanner };
enum class AdPosition { Bottom, Top };

// What a rewarded video paid.
struct Reward {
    double Amount = 0;
    std::string Type;
};

class AdBackend;

// One ad object. Its handlers are set by the game; the backend reports through the Report calls.
class AdUnit : public std::enable_shared_from_this<AdUnit> {
public:
    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;

    AdFormat format() const { return adFormat; }
    const std::string& adUnitId() const { return unitId; }
    // An ad is loaded and not yet shown (a shown interstitial or video is used up).
    bool IsLoaded() const { return loaded; }
    bool isLoading() const { return loading; }
    // Between its opening and its close.
    bool isShowing() const { return showing; }
    bool isDestroyed() const { return destroyed; }
    // The request of the last load.
    const AdRequest& lastRequest() const { return request; }

    // ---- for backends, on the main thread and never inside LoadAd or Show ----
    void ReportLoaded();
    void ReportFailedToLoad(const std::string& message);
    void ReportOpening();
    void ReportClosed();
    void ReportLeftApplication();
    // A loaded ad is no longer available (no event).
    void ReportExpired();

protected:
    AdUnit(AdFormat format, std::string unitId);
    void StartLoad(const AdRequest& request);
    // Shows a loaded interstitial or video; false (with a log line) when none is loaded.
    bool StartShow();
    void MarkDestroyed();
    void SetAdUnitId(std::string id) { unitId = std::move(id); }

    static void Fire(const std::function<void()>& handler);

private:
    AdFormat adFormat;
    std::string unitId;
    AdRequest request;
    bool loaded = false;
    bool loading = false;
    bool showing = false;
    bool destroyed = false;
};

// The banner: created once, loaded, then shown or hidden. A loaded banner is on screen unless hidden.
class BannerView : public AdUnit {
public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    AdSize size() const { return bannerSize; }
    AdPosition position() const { return bannerPosition; }
    // Loaded and not hidden: what the backend draws.
    bool isOnScreen() const { return IsLoaded() && !hidden && !isDestroyed(); }

    BannerView(std::string adUnitId, AdSize size, AdPosition position);

private:
    AdSize bannerSize;
    AdPosition bannerPosition;
    bool hidden = false;
};

// A full-screen ad that is shown once and then destroyed.
class InterstitialAd : public AdUnit {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);
    void LoadAd(const AdRequest& request);
    void Show();
    void Destroy();

    explicit InterstitialAd(std::string adUnitId);
};

// The SDK's single rewarded-video object.
class RewardBasedVideoAd : public AdUnit {
public:
    // The one object of the current backend.
    static std::shared_ptr<RewardBasedVideoAd> Instance();
    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    void Show();

    std::function<void()> OnAdStarted;
    std::function<void(const Reward& reward)> OnAdRewarded;

    // ---- for backends ----
    void ReportStarted();
    void ReportRewarded(const Reward& reward);

    RewardBasedVideoAd();
};

// AdMob's start: done() fires on the main thread once the SDK is ready.
struct MobileAds {
    static void Initialize(std::function<void()> done);
};

// The second network.
enum class ShowResult { Failed, Skipped, Finished };
struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};
struct Advertisement {
    static void Initialize(const std::string& gameId);
    static bool isInitialized();
    static bool IsReady(const std::string& placementId);
    // Plays the placement; resultCallback fires once, on the main thread, when it ends.
    static void Show(const std::string& placementId, ShowOptions options);
};

// How ads load and play. Backends answer every Load and Present later, on the main thread,
// through Post; they never call the Report operations from inside these calls.
class AdBackend : public services::PostingBackend {
public:
    virtual ~AdBackend() = default;
    virtual const char* Name() const = 0;

    virtual void Initialize(std::function<void()> done) = 0;
    // A load of the unit started; answer with ReportLoaded or ReportFailedToLoad.
    virtual void Load(const std::shared_ptr<AdUnit>& unit) = 0;
    // A loaded interstitial or video is to be shown: Opening (Started, Rewarded) ... Closed.
    virtual void Present(const std::shared_ptr<AdUnit>& unit) = 0;
    // A banner was loaded, shown, hidden or destroyed: put it on screen or take it off.
    virtual void BannerChanged(const std::shared_ptr<BannerView>& banner) = 0;

    virtual void InitializeNetwork(const std::string& gameId) = 0;
    virtual bool IsPlacementReady(const std::string& placementId) = 0;
    // Plays a placement; done fires once, later, on the main thread.
    virtual void ShowPlacement(const std::string& placementId, std::function<void(ShowResult)> done) = 0;

    // The backend in use: the one installed by Use, else DesktopAds in a window and ScriptedAds
    // headless (or without a display).
    static AdBackend& Current();
    // Installs a backend, with a fresh rewarded-video object. Call it before the ads are set up.
    static void Use(std::unique_ptr<AdBackend> backend);
    // The current backend when it is a T, else none.
    template <class T>
    static T* CurrentAs() {
        return dynamic_cast<T*>(&Current());
    }

    // Tests only: no backend installed, the next Current() chooses again.
    static void ResetForTests();

    // A full-screen ad of this backend covers the app now.
    bool CoversApp() const { return covers > 0; }

protected:
    // A full-screen ad covers the app from its show to its close, as on a phone, where the app is
    // paused and runs no frame meanwhile: the app hears its pause here and its resume at the last
    // UncoverApp, and the game's clock stands in between (time scale 0), so that only real-time
    // work, the ads among it, goes on.
    void CoverApp();
    void UncoverApp();

    // Runs fn on a live unit after `seconds`; dropped when the unit is gone or destroyed, or this
    // backend replaced, by then.
    template <class U, class Fn>
    void PostTo(const std::shared_ptr<U>& unit, float seconds, Fn fn) {
        std::weak_ptr<U> weak = unit;
        PostHere(seconds, [weak, fn = std::move(fn)]() mutable {
            if (auto u = weak.lock())
                if (!u->isDestroyed()) fn(*u);
        });
    }

    // The rewarded-video object of this backend (made on first use).
    std::shared_ptr<RewardBasedVideoAd> rewardedVideo;
    bool networkInitialized = false;
    int covers = 0;
    float scaleBeforeCover = 1;
    bool pausedTheApp = false;
    friend class RewardBasedVideoAd;
    friend struct Advertisement;
};

}  // namespace ads
