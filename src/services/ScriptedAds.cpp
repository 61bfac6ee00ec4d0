/*
 * An ad backend that plays out loads and shows on timers, without any ad network. Two independent
 * settings steer it: the fill decides whether loads succeed and placements are ready, the viewer
 * whether a video is watched to its end. Loads and shows are counted when requested, and the
 * answers arrive later through posted callbacks.
 */
#include "services/ScriptedAds.h"

#include "engine/core/Log.h"
#include "services/AdConfig.h"

namespace ads {

// Must list the same words SetMode accepts.
bool ScriptedAds::IsModeWord(std::string_view word) {
    return word == "ready" || word == "none" || word == "watch" || word == "skip";
}

// Each word changes one setting and leaves the other: "none" followed by "watch" still has no
// fill. An unknown word changes nothing and returns false.
bool ScriptedAds::SetMode(std::string_view word) {
    if (word == "ready")
        SetFill(Fill::Ready);
    else if (word == "none")
        SetFill(Fill::None);
    else if (word == "watch")
        viewer = Viewer::Watch;
    else if (word == "skip")
        viewer = Viewer::Skip;
    else
        return false;
    return true;
}

void ScriptedAds::SetFill(Fill f) {
    currentFill = f;
    // Nothing is available any more: a video that was waiting to be shown is gone too.
    if (f == Fill::None && rewardedVideo) rewardedVideo->ReportExpired();
}

// When a scripted backend is already in use it is returned as it stands, with its mode and counts
// kept.
ScriptedAds& ScriptedAds::Use() {
    if (auto* scripted = CurrentAs<ScriptedAds>()) return *scripted;
    AdBackend::Use(std::make_unique<ScriptedAds>());
    return *CurrentAs<ScriptedAds>();
}

void ScriptedAds::Initialize(std::function<void()> done) { PostHere(timing.initSeconds, std::move(done)); }

void ScriptedAds::Load(const std::shared_ptr<AdUnit>& unit) {
    ++loads[static_cast<int>(unit->format())];
    PostTo(unit, timing.loadSeconds, [this](AdUnit& u) {
        // Read when the answer is due, not when the load was requested, so switching to "none"
        // meanwhile makes a pending load fail.
        if (currentFill == Fill::None) {
            u.ReportFailedToLoad("No fill");
            return;
        }
        u.ReportLoaded();
        if (u.format() == AdFormat::Banner)
            BannerChanged(std::static_pointer_cast<BannerView>(u.shared_from_this()));
    });
}

void ScriptedAds::Present(const std::shared_ptr<AdUnit>& unit) {
    ++shows[static_cast<int>(unit->format())];
    PostTo(unit, 0, [](AdUnit& u) {
        u.ReportOpening();
        if (u.format() == AdFormat::RewardedVideo) static_cast<RewardBasedVideoAd&>(u).ReportStarted();
    });
    // The viewer is read when the show starts: a mode change during a video applies to the next.
    const bool watch = viewer == Viewer::Watch || unit->format() != AdFormat::RewardedVideo;
    // Formats other than rewarded video always take watchSeconds and earn no reward. For a watched
    // video the reward is reported before the close, so it is already known when the close is
    // handled.
    PostTo(unit, watch ? timing.watchSeconds : timing.skipSeconds, [watch](AdUnit& u) {
        if (watch && u.format() == AdFormat::RewardedVideo)
            static_cast<RewardBasedVideoAd&>(u).ReportRewarded({1, "reward"});
        u.ReportClosed();
    });
}

void ScriptedAds::BannerChanged(const std::shared_ptr<BannerView>& banner) { bannerOnScreen = banner->isOnScreen(); }

void ScriptedAds::InitializeNetwork(const std::string&) {}

bool ScriptedAds::IsPlacementReady(const std::string& placementId) {
    return placementId == AdConfig::kRewardedPlacement && currentFill == Fill::Ready;
}

// Neither the placement id nor the fill is checked here; callers ask IsPlacementReady first if
// that matters.
void ScriptedAds::ShowPlacement(const std::string&, std::function<void(ShowResult)> done) {
    ++placementShows;
    // Captured at the start, so a later mode change affects neither the length nor the result of
    // this show.
    const bool watch = viewer == Viewer::Watch;
    PostHere(watch ? timing.watchSeconds : timing.skipSeconds, [done = std::move(done), watch] {
        if (done) done(watch ? ShowResult::Finished : ShowResult::Skipped);
    });
}

}  // namespace ads
