// Build constants of the two ad networks: the one place their ids live.
#pragma once

namespace AdConfig {

// AdMob ad units ("ca-app-pub-<publisher>/<unit>").
inline constexpr const char* kBannerAdUnitId = "ca-app-pub-6093417752804319/4718290536";
inline constexpr const char* kInterstitialAdUnitId = "ca-app-pub-6093417752804319/8265031947";
inline constexpr const char* kRewardedVideoAdUnitId = "ca-app-pub-6093417752804319/1937465820";
// Added to AdMob requests so that this device is served test ads.
inline constexpr const char* kTestDeviceId = "358240051111110";

// The second video network: our game id and its rewarded placement.
inline constexpr const char* kVideoNetworkGameId = "3184627";
inline constexpr const char* kRewardedPlacement = "rewardedVideo";

}  // namespace AdConfig
