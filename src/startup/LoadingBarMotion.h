// The start-up loading bar: a fill that shows how far the start-up has come, and a gleam that
// sweeps along the bar while it shows. The sequence has three stages (the banner report, the
// agreement, the switch to the game): each fills a third; within one whose length is not known
// the fill creeps towards the stage's end, and the switch's own 3 s fill the last third exactly.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UIImage.h"

class LoadingBarMotion : public engine::Component {
public:
    engine::Handle<engine::RectTransform> gleam;
    engine::Handle<engine::Image> fill;  // a horizontally filled picture; none: the gleam only
    float width = 600;        // travel of the gleam, reference pixels
    float period = 1.2f;      // seconds a sweep
    // The stages done (0..2) and whether the switch has begun; none leaves the fill empty.
    std::function<int()> stagesDone;
    std::function<bool()> switching;
    float switchSeconds = 3.0f;
    // Seconds for the creep to cover half of an open stage.
    float creepHalfLife = 2.0f;

    void Update() override;
    // The fill now, 0..1; it never goes back.
    float progress() const { return shown; }
    // The fill for `stages` done and `seconds` spent in the current stage (or since the switch).
    static float ProgressAt(int stages, bool switching, float seconds, float switchSeconds, float creepHalfLife);

private:
    float phase = 0;
    float shown = 0;
    int stage = -1;
    float inStage = 0;
};
