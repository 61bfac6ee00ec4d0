// The desktop ad backend: house promotions drawn by our own widgets on the ads canvas. A rewarded
// video is a full-screen panel with a countdown; the reward is earned only when the countdown
// ends, and the close control forfeits it before then. Like a full-screen ad on a phone, a panel
// covers the app from its show to its close: the app is paused and the game's clock stands while
// only the panel counts down. The banner is a strip at the bottom of the screen; the interstitial
// a full-screen panel with a close control. Loads take a short time and can be made to fail.
//
// The looks are templates registered by the content (paths below); without them an ad fails to
// load with a message naming the missing template.
//
// Settings from the environment (read when the backend is made): SR_ADS_LOAD_SECONDS (load time,
// default 1.5), SR_ADS_VIDEO_SECONDS (video length, default 5), SR_ADS_FAIL=1 (every load fails).
#pragma once

#include <functional>
#include <string>

#include "core/Singleton.h"
#include "engine/widgets/UIButton.h"
#include "engine/widgets/UIText.h"
#include "services/AdSdk.h"

namespace ads {

inline constexpr const char* kVideoPanelPath = "Ads/RewardedVideo";
inline constexpr const char* kInterstitialPanelPath = "Ads/Interstitial";
inline constexpr const char* kBannerPath = "Ads/Banner";

// A full-screen ad on show: counts down, then lets the viewer close it with the reward earned.
class AdPanel : public engine::Component {
public:
    // ---- set by the template ----
    engine::Handle<engine::Text> Countdown;   // seconds left, or what was earned
    engine::Handle<engine::Text> CloseLabel;  // what the close control does now
    engine::Handle<engine::Button> OnCloseButton;

    // Starts the countdown; earned() fires when it ends (rewarded panels only), closed(earned)
    // once, when the viewer closes the panel. A panel of 0 seconds can be closed with nothing to earn.
    void Play(float seconds, bool rewarded, std::function<void()> earned, std::function<void(bool)> closed);
    // The close control: forfeits the reward before the countdown ends.
    void OnClose();
    void Update() override;

    float remaining() const { return left; }
    bool earnedReward() const { return earned; }

private:
    void ShowState();
    float left = 0;
    bool rewarded = false;
    bool earned = false;
    bool closedOnce = false;
    std::function<void()> onEarned;
    std::function<void(bool)> onClosed;
};

class DesktopAds : public AdBackend {
public:
    struct Settings {
        float initSeconds = 0.3f;
        float loadSeconds = 1.5f;
        float videoSeconds = 5;
        bool failLoads = false;
    };
    // Defaults, changed by the environment variables above.
    static Settings FromEnvironment();

    explicit DesktopAds(Settings settings = FromEnvironment()) : settings(settings) {}
    const char* Name() const override { return "desktop"; }

    // The panel on show, or none.
    AdPanel* ShownPanel() const { return panel.get(); }
    // The banner strip on screen, or none.
    engine::GameObject* BannerStrip() const { return bannerOnScreen() ? banner.get() : nullptr; }

    Settings settings;

    void Initialize(std::function<void()> done) override;
    void Load(const std::shared_ptr<AdUnit>& unit) override;
    void Present(const std::shared_ptr<AdUnit>& unit) override;
    void BannerChanged(const std::shared_ptr<BannerView>& banner) override;
    void InitializeNetwork(const std::string& gameId) override;
    bool IsPlacementReady(const std::string& placementId) override;
    void ShowPlacement(const std::string& placementId, std::function<void(ShowResult)> done) override;

private:
    // A panel from its template on the ads canvas, or none when the template is missing.
    AdPanel* OpenPanel(const char* path);
    bool bannerOnScreen() const { return banner && banner->activeSelf(); }
    engine::Handle<AdPanel> panel;
    engine::Handle<engine::GameObject> banner;
    bool placementReady = false;
    bool placementLoading = false;
};

}  // namespace ads
