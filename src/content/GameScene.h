// The game scene: camera, field, HUD, overlays and the controller.
#pragma once

namespace content {

// Builds the game scene (registered as scene 1).
void BuildGameScene();

}  // namespace content
