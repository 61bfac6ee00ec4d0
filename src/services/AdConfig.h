// Build constants of the two ad networks: the one place their ids live. A plain build uses the
// ad network's own public test units, which serve test ads to anyone and belong to no account;
// a release passes the real ids as CMake cache settings of the same names as the macros below
// (-DSR_ADMOB_BANNER_ID=ca-app-pub-.../...), which reach the code as compile definitions.
#pragma once

#ifndef SR_ADMOB_BANNER_ID
#define SR_ADMOB_BANNER_ID ""
#endif
#ifndef SR_ADMOB_INTERSTITIAL_ID
#define SR_ADMOB_INTERSTITIAL_ID ""
#endif
#ifndef SR_ADMOB_REWARDED_ID
#define SR_ADMOB_REWARDED_ID ""
#endif
#ifndef SR_ADMOB_TEST_DEVICE_ID
#define SR_ADMOB_TEST_DEVICE_ID ""
#endif
#ifndef SR_VIDEO_NETWORK_GAME_ID
#define SR_VIDEO_NETWORK_GAME_ID ""
#endif

namespace AdConfig {

// The build setting when one was given, else the test value.
constexpr const char* SetOr(const char* set, const char* test) { return set[0] != '\0' ? set : test; }

// AdMob's documented test ad units (Android) and the emulator's test-device id.
inline constexpr const char* kTestBannerAdUnitId = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kTestInterstitialAdUnitId = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kTestRewardedVideoAdUnitId = "ca-app-pub-3940256099942544/5224354917";
inline constexpr const char* kEmulatorTestDeviceId = "B3EEABB8EE11C2BE770B684D95219ECB";
// The second network has no public test game; its ids are numbers, so this one names no game.
inline constexpr const char* kTestVideoNetworkGameId = "test-game";

// AdMob ad units ("ca-app-pub-<publisher>/<unit>").
inline constexpr const char* kBannerAdUnitId = SetOr(SR_ADMOB_BANNER_ID, kTestBannerAdUnitId);
inline constexpr const char* kInterstitialAdUnitId = SetOr(SR_ADMOB_INTERSTITIAL_ID, kTestInterstitialAdUnitId);
inline constexpr const char* kRewardedVideoAdUnitId = SetOr(SR_ADMOB_REWARDED_ID, kTestRewardedVideoAdUnitId);
// Added to AdMob requests so that this device is served test ads.
inline constexpr const char* kTestDeviceId = SetOr(SR_ADMOB_TEST_DEVICE_ID, kEmulatorTestDeviceId);

// The second video network: the game id and its rewarded placement.
inline constexpr const char* kVideoNetworkGameId = SetOr(SR_VIDEO_NETWORK_GAME_ID, kTestVideoNetworkGameId);
inline constexpr const char* kRewardedPlacement = "rewardedVideo";

}  // namespace AdConfig
