/*
 * Feeds each frame's step to two running totals, one scaled and one not.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Advance(float unscaledSeconds) {
    // A negative step counts as zero, so neither total runs backwards.
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    unscaledDelta = unscaledSeconds;
    delta = unscaledSeconds * scale;
    scaledTime += delta;
    realTime += unscaledSeconds;
    ++frames;
}

void Time::Reset() {
    delta = unscaledDelta = 0;
    scaledTime = realTime = 0;
    // Otherwise an earlier SetTimeScale would outlive the reset.
    scale = 1;
    frames = 0;
}

}  // namespace engine
