// The start-up scene (scene 0): logo and loading bar on the night sky, the banner surfaces with
// their close button, the terms agreement, and the sequence that leads to the game scene.
#pragma once

#include "engine/core/Json.h"

#include <optional>

class BannerManager;

namespace content {

// Scene settings of InitLoading: no sign-in at every start; a sign-in at start-up only for a
// player who was signed in before.
constexpr bool kUseGooglePlay = false;
constexpr bool kUseGooglePlayDelayed = true;
// Draw order of the banner service's canvas: above the game scene's, which loads under it.
constexpr int kBannerCanvasOrder = 100;

// Builds the start-up scene (registered as scene 0).
void BuildStartupScene();
// The objects of the start-up scene that survive the switch (the banner service with its logo,
// loading bar, surfaces and agreement, and the video player), made as the start-up leaves them
// (logo and loading bar shown) when the app opens on the game scene directly.
BannerManager* BuildStartupSurvivors();
// The "startup" section of the state document, while the banner service exists.
std::optional<engine::Json> StartupState();

}  // namespace content
