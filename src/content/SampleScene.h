// A small scene that shows every widget, a sprite, an animation and a sound: the engine's own
// showcase, opened with --sample.
#pragma once

namespace content {

constexpr int kSampleScene = 9;

// Builds the sample scene (registered as scene kSampleScene).
void BuildSampleScene();

}  // namespace content
