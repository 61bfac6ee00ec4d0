#include "startup/LoadingBarMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

float LoadingBarMotion::ProgressAt(int stages, bool switching, float seconds, float switchSeconds, float creepHalfLife) {
    constexpr float kThird = 1.0f / 3.0f;
    if (switching) return std::min(1.0f, 2 * kThird + kThird * (switchSeconds > 0 ? seconds / switchSeconds : 1.0f));
    const int done = std::clamp(stages, 0, 2);
    // Towards the stage's end, never reaching it: 90 % of the third at most.
    const float creep = creepHalfLife > 0 ? 1.0f - std::exp2(-seconds / creepHalfLife) : 0.0f;
    return done * kThird + 0.9f * kThird * creep;
}

void LoadingBarMotion::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (engine::RectTransform* rt = gleam.get(); rt && period > 0) {
        phase = std::fmod(phase + dt / period, 1.0f);
        engine::Vector2 at = rt->anchoredPosition();
        at.x = (phase - 0.5f) * width;
        rt->SetAnchoredPosition(at);
    }
    if (!stagesDone) return;
    const bool last = switching && switching();
    const int now = last ? 3 : stagesDone();
    if (now != stage) {
        stage = now;
        inStage = 0;
    }
    inStage += dt;
    shown = std::max(shown, ProgressAt(now, last, inStage, switchSeconds, creepHalfLife));
    if (engine::Image* f = fill.get()) f->fillAmount = shown;
}
