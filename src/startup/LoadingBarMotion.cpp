/*
 * Moves the gleam from -width/2 towards +width/2, over and over, by a wrapped phase fed with
 * unscaled time.
 */
#include "startup/LoadingBarMotion.h"

#include <cmath>

#include "engine/core/Time.h"

void LoadingBarMotion::Update() {
    engine::RectTransform* rt = gleam.get();
    if (!rt || period <= 0) return;
    phase = std::fmod(phase + engine::Time::unscaledDeltaTime() / period, 1.0f);
    engine::Vector2 at = rt->anchoredPosition();
    at.x = (phase - 0.5f) * width;
    rt->SetAnchoredPosition(at);
}
