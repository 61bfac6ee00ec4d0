// The second video-ad network: only the book's per-level video offer uses its rewarded placement.
#pragma once

#include <functional>

#include "core/Singleton.h"
#include "services/AdSdk.h"

class VideoAdNetwork : public ComponentSingleton<VideoAdNetwork> {
public:
    std::function<void(int)> showAdsEnd;  // result of the video on show

    // Registration only (the SDK starts with Init).
    void Awake() override;
    // Registration, then starts the network's SDK with our game id (called at every game init).
    void Init() override;
    // Plays the rewarded placement: result(1) when watched to the end, result(0) when skipped,
    // failed or not ready (at once). While one plays, another request is answered 0 at once.
    void ShowRewardedAd(std::function<void(int)> result);
    // The SDK's completion callback; answers the stored request once.
    void HandleShowResult(ads::ShowResult showResult);
};
