// AdMob: the banner at the bottom of the screen, an interstitial reloaded after every use and the
// rewarded video that pays for video-priced items. Its object survives scene loads.
//
// The rewarded video goes: nothing loaded, loading (loadvideoReq), loaded, showing, closed, and
// loading again 0.1 s after the close. A show request that finds no video arms the ready callback,
// which the next load result fires once (1 and the video plays, or 0) unless
// CancelShowRewardBasedVideo or a close drops it first. A new request replaces the callbacks of an
// earlier one: the video flow of UIManager serves one request at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "services/AdSdk.h"

class GoogleAdmob : public ComponentSingleton<GoogleAdmob> {
public:
    std::shared_ptr<ads::BannerView> bannerView;
    std::shared_ptr<ads::InterstitialAd> interstitial;
    std::shared_ptr<ads::RewardBasedVideoAd> rewardBasedVideo;
    bool bannerInit = false;                 // a banner ad has loaded; show/hide wait for it
    std::function<void(int)> showAdsEnd;     // result of the current video request
    std::function<void(int)> readyAdsEnd;    // ready of the current request; none when no show is pending
    bool loadvideoReq = false;               // a rewarded-video load is outstanding
    bool redwardSuccess = false;             // the reward event arrived for the video now playing

    // Registration; the object survives scene loads.
    void Init() override;
    // Set-up: starts the SDK, then the banner, the interstitial and the first video load.
    void Start() override;

    // Shows or hides the banner; ignored until a banner has loaded.
    void ShowBanner(bool enable);
    void RequestBanner();
    void RequestInterstitial();
    // Shows the interstitial when one is loaded, else asks for a new one.
    void ShowInterstitial();
    // Takes the SDK's rewarded-video object and registers its handlers.
    void InitVideoReward();
    void RequestRewardBasedVideo();
    // A rewarded video is loaded.
    bool IsVideoReady() const;
    // ready(1) when the video is shown, ready(0) when the pending load failed; result(1) when it
    // closed after the reward, result(0) otherwise.
    void ShowRewardBasedVideo(std::function<void(int)> ready, std::function<void(int)> result);
    // Drops the pending ready callback: a video that loads later is not shown.
    void CancelShowRewardBasedVideo();
    // Waits 0.1 s, then RequestRewardBasedVideo.
    engine::Routine LoadVideo();

    // Rewarded-video events.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened() {}
    void HandleRewardBasedVideoStarted() {}
    void HandleRewardBasedVideoRewarded(const ads::Reward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

private:
    ads::AdRequest TestRequest() const;
    bool setUpDone = false;
};
