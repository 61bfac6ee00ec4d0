// The frame clock. The loop advances it once a frame; headless runs use a fixed step.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds of the current frame.
    static float deltaTime() { return delta; }
    static float unscaledDeltaTime() { return unscaledDelta; }
    // Scaled seconds since the first frame.
    static float time() { return static_cast<float>(scaledTime); }
    static double timeAsDouble() { return scaledTime; }
    // Unscaled seconds since the first frame (advances with the frames, so headless runs stay deterministic).
    static float realtimeSinceStartup() { return static_cast<float>(realTime); }
    static double realtimeAsDouble() { return realTime; }
    static float timeScale() { return scale; }
    static void SetTimeScale(float s) { scale = s < 0 ? 0 : s; }
    static int64_t frameCount() { return frames; }

    // Called by the loop at the start of each frame.
    static void Advance(float unscaledSeconds);
    // Back to the state before the first frame (tests).
    static void Reset();

private:
    static inline float delta = 0;
    static inline float unscaledDelta = 0;
    static inline double scaledTime = 0;
    static inline double realTime = 0;
    static inline float scale = 1;
    static inline int64_t frames = 0;
};

}  // namespace engine
