// The ads of the game scene: the AdMob and second-network components, and the looks of the
// desktop ads (the game's own sample ads: a rewarded-video panel, an interstitial, a banner strip).
#pragma once

namespace content {

// Registers the ad templates (once) and puts the two ad components in the scene; the AdMob one
// survives scene loads and is only made when none is left from an earlier scene.
void BuildAds();
// The desktop ad templates, at the paths of services/DesktopAds.h. Safe to call again.
void RegisterAdsContent();

}  // namespace content
