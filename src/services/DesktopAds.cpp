/*
 * Runs desktop ads from start to close: it reports loads after a delay, clones panel templates
 * onto the AdHost overlay canvas and passes the viewer's close back to whoever asked for the ad.
 * Load and Present serve ad units, while InitializeNetwork and ShowPlacement serve the placement,
 * whose state is held in two flags; both routes open their panels through OpenPanel. A panel that
 * opens covers the app, and its close callback uncovers it before the result is reported. Those
 * callbacks can outlive the backend or the unit, so they hold weak references and check them
 * first.
 */
#include "services/DesktopAds.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "services/AdConfig.h"
#include "services/AdHost.h"

namespace ads {

// ---- AdPanel ----

void AdPanel::Play(float seconds, bool isRewarded, std::function<void()> earnedFn, std::function<void(bool)> closed) {
    left = seconds > 0 ? seconds : 0;
    rewarded = isRewarded;
    earned = false;
    closedOnce = false;
    onEarned = std::move(earnedFn);
    onClosed = std::move(closed);
    ShowState();
}

// Real time: the video plays while it holds the game's clock still.
void AdPanel::Update() {
    // Once the countdown has reached 0, later frames stop here, so the reward cannot fire again.
    // With 0.01 s left and a frame of 0.02 s, left becomes -0.01, is set to 0 and the reward is
    // earned in that frame.
    if (closedOnce || left <= 0) return;
    left -= engine::Time::unscaledDeltaTime();
    if (left <= 0) {
        left = 0;
        if (rewarded && !earned) {
            earned = true;
            if (onEarned) {
                // Calls a copy, so a callback that replaces or clears onEarned does not destroy
                // the function while it runs.
                auto fn = onEarned;
                fn();
            }
        }
    }
    ShowState();
}

// The first call wins and a second click is ignored. The callback and the earned flag are taken
// into locals before the panel is destroyed, so the final call needs no member of it.
void AdPanel::OnClose() {
    if (closedOnce) return;
    closedOnce = true;
    auto closed = std::move(onClosed);
    const bool paid = earned;
    gameObject()->SetActive(false);
    engine::GameObject::Destroy(gameObject());
    if (closed) closed(paid);
}

void AdPanel::ShowState() {
    // While this is true the label rounds up, so it shows at least 1: 4.2 s left reads 5 and 0.1 s
    // reads 1.
    const bool counting = left > 0;
    if (Countdown) {
        if (!rewarded)
            Countdown->text = "";
        else if (counting)
            Countdown->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
        else
            Countdown->text = "Reward earned!";
    }
    if (CloseLabel) CloseLabel->text = rewarded && counting ? "Close: no reward" : "Close";
}

// ---- DesktopAds ----

DesktopAds::Settings DesktopAds::FromEnvironment() {
    Settings s;
    auto seconds = [](const char* name, float& out) {
        const char* v = std::getenv(name);
        if (!v || !*v) return;
        char* end = nullptr;
        const float f = std::strtof(v, &end);
        // The whole text must be a number: "2.5" is taken, while "2.5s", "nan" and "601" are
        // refused and the default stays.
        if (end && *end == '\0' && std::isfinite(f) && f >= 0 && f <= 600)
            out = f;
        else
            engine::Log::Warning(std::string(name) + "=" + v + " is not a number of seconds from 0 to 600; kept " +
                                 std::to_string(out));
    };
    seconds("SR_ADS_LOAD_SECONDS", s.loadSeconds);
    seconds("SR_ADS_VIDEO_SECONDS", s.videoSeconds);
    // Just the exact text "1" makes loads fail; "true" or "yes" leaves them working.
    if (const char* fail = std::getenv("SR_ADS_FAIL")) s.failLoads = std::string(fail) == "1";
    return s;
}

void DesktopAds::Initialize(std::function<void()> done) { PostHere(settings.initSeconds, std::move(done)); }

namespace {

const char* TemplateFor(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return kBannerPath;
        case AdFormat::Interstitial: return kInterstitialPanelPath;
        case AdFormat::RewardedVideo: return kVideoPanelPath;
    }
    return kVideoPanelPath;
}

}  // namespace

void DesktopAds::Load(const std::shared_ptr<AdUnit>& unit) {
    // The settings and the template are checked when the wait is over, so a change to failLoads
    // during the wait still counts for this load.
    PostTo(unit, settings.loadSeconds, [this](AdUnit& u) {
        const char* path = TemplateFor(u.format());
        if (settings.failLoads) {
            u.ReportFailedToLoad("No fill (SR_ADS_FAIL is set)");
        } else if (!engine::Resources::Exists(path)) {
            u.ReportFailedToLoad(std::string("The ad template ") + path + " is not registered; build the ads content first");
        } else {
            u.ReportLoaded();
            if (u.format() == AdFormat::Banner)
                BannerChanged(std::static_pointer_cast<BannerView>(u.shared_from_this()));
        }
    });
}

// Gives null when there is no host, the template is not registered or its clone lacks an AdPanel;
// callers must then still answer the request without a panel.
AdPanel* DesktopAds::OpenPanel(const char* path) {
    AdHost* host = AdHost::instance();
    if (!host || !engine::Resources::Exists(path)) return nullptr;
    engine::GameObject* go = engine::Instantiate(engine::Resources::Load(path), host->OverlayCanvas());
    auto* p = go->GetComponent<AdPanel>();
    if (!p) {
        engine::Log::Error(std::string("The ad template ") + path + " has no AdPanel");
        engine::GameObject::Destroy(go);
        return nullptr;
    }
    go->SetName(engine::Resources::Load(path)->name());
    go->transform()->SetAsLastSibling();
    panel = p;
    return p;
}

void DesktopAds::Present(const std::shared_ptr<AdUnit>& unit) {
    const bool video = unit->format() == AdFormat::RewardedVideo;
    AdPanel* p = OpenPanel(video ? kVideoPanelPath : kInterstitialPanelPath);
    // Posted whether or not a panel opened, so a show that fails still reports its opening as well
    // as its close. The cast is valid because video is true just for the RewardedVideo format.
    PostTo(unit, 0, [video](AdUnit& u) {
        u.ReportOpening();
        if (video) static_cast<RewardBasedVideoAd&>(u).ReportStarted();
    });
    if (!p) {
        // Nothing to show it on: it closes at once, without a reward.
        PostTo(unit, 0, [](AdUnit& u) { u.ReportClosed(); });
        return;
    }
    std::weak_ptr<AdUnit> weak = unit;
    auto earned = [weak] {
        if (auto u = weak.lock()) static_cast<RewardBasedVideoAd&>(*u).ReportRewarded({1, "reward"});
    };
    // Covered only once a panel exists, because its close callback is what uncovers the app again.
    CoverApp();
    std::weak_ptr<int> alive = Alive();
    p->Play(video ? settings.videoSeconds : 0, video, video ? std::function<void()>(earned) : nullptr,
            [this, alive, weak](bool) {
                // The app comes back first, then hears of the close, as on a phone.
                if (!alive.expired()) UncoverApp();
                if (auto u = weak.lock()) u->ReportClosed();
            });
}

void DesktopAds::BannerChanged(const std::shared_ptr<BannerView>& view) {
    // The strip is made the first time a view is on screen and afterwards only switched on and
    // off. If the host or template is missing, nothing is kept and the next call tries again.
    if (!view->isOnScreen()) {
        if (banner) banner->SetActive(false);
        return;
    }
    if (!banner) {
        AdHost* host = AdHost::instance();
        if (!host || !engine::Resources::Exists(kBannerPath)) return;
        engine::GameObject* go = engine::Instantiate(engine::Resources::Load(kBannerPath), host->OverlayCanvas());
        go->SetName(engine::Resources::Load(kBannerPath)->name());
        go->transform()->SetAsFirstSibling();  // under any full-screen ad
        banner = go;
    }
    banner->SetActive(true);
}

void DesktopAds::InitializeNetwork(const std::string&) {
    // Repeated calls do nothing while a video is loading or ready. A failed load leaves both flags
    // false, so a later call can try again.
    if (placementReady || placementLoading) return;
    placementLoading = true;
    PostHere(settings.loadSeconds, [this] {
        placementLoading = false;
        placementReady = !settings.failLoads && engine::Resources::Exists(kVideoPanelPath);
    });
}

bool DesktopAds::IsPlacementReady(const std::string& placementId) {
    return placementId == AdConfig::kRewardedPlacement && placementReady;
}

void DesktopAds::ShowPlacement(const std::string&, std::function<void(ShowResult)> done) {
    // One load pays for one show: the placement stays not ready until the next load ends.
    placementReady = false;
    AdPanel* p = OpenPanel(kVideoPanelPath);
    if (!p) {
        PostHere(0, [done] {
            if (done) done(ShowResult::Failed);
        });
        return;
    }
    std::weak_ptr<int> alive = Alive();
    CoverApp();
    // No earned callback is needed, as the close reports Finished or Skipped. The backend is
    // checked again after done, which may have destroyed it.
    p->Play(settings.videoSeconds, true, nullptr, [this, alive, done](bool earned) {
        if (!alive.expired()) UncoverApp();
        if (done) done(earned ? ShowResult::Finished : ShowResult::Skipped);
        if (!alive.expired()) InitializeNetwork("");  // the next video starts loading
    });
}

}  // namespace ads
