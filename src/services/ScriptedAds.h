// The scripted ad backend of tests and the headless runner. Two settings, each changed by the
// runner's `ads` command: whether ads are available (ready: every load succeeds on the next frame;
// none: every load fails, the loaded video is dropped and the second network has nothing) and
// what the viewer does with a shown video (watch: to the end, rewarded, then closed; skip: closed
// early without reward). Headless runs start with ready and watch.
#pragma once

#include <array>
#include <string_view>

#include "services/AdSdk.h"

namespace ads {

class ScriptedAds : public AdBackend {
public:
    enum class Fill { Ready, None };
    enum class Viewer { Watch, Skip };
    // Game-clock-free timings in real seconds; kept short so that scenarios stay quick.
    struct Timing {
        float initSeconds = 0;    // AdMob start
        float loadSeconds = 0;    // a load answers after this (0: the next frame)
        float watchSeconds = 1;   // a watched video: rewarded and closed after this
        float skipSeconds = 0.5f; // a skipped video: closed after this
    };

    ScriptedAds() = default;
    explicit ScriptedAds(Timing timing) : timing(timing) {}
    const char* Name() const override { return "scripted"; }

    // "ready", "none", "watch" or "skip"; false for any other word.
    bool SetMode(std::string_view word);
    void SetFill(Fill fill);
    void SetViewer(Viewer v) { viewer = v; }
    Fill fill() const { return currentFill; }
    Viewer viewerMode() const { return viewer; }
    static bool IsModeWord(std::string_view word);
    // The current backend when it is scripted; otherwise installs a fresh scripted one first.
    static ScriptedAds& Use();

    // What happened so far, for tests.
    int LoadRequests(AdFormat format) const { return loads[static_cast<int>(format)]; }
    int Presented(AdFormat format) const { return shows[static_cast<int>(format)]; }
    int PlacementShows() const { return placementShows; }
    // The banner last reported, on screen.
    bool BannerOnScreen() const { return bannerOnScreen; }

    Timing timing;

    void Initialize(std::function<void()> done) override;
    void Load(const std::shared_ptr<AdUnit>& unit) override;
    void Present(const std::shared_ptr<AdUnit>& unit) override;
    void BannerChanged(const std::shared_ptr<BannerView>& banner) override;
    void InitializeNetwork(const std::string& gameId) override;
    bool IsPlacementReady(const std::string& placementId) override;
    void ShowPlacement(const std::string& placementId, std::function<void(ShowResult)> done) override;

private:
    Fill currentFill = Fill::Ready;
    Viewer viewer = Viewer::Watch;
    std::array<int, 3> loads{};
    std::array<int, 3> shows{};
    int placementShows = 0;
    bool bannerOnScreen = false;
};

}  // namespace ads
