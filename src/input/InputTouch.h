// The phone and tablet source: one finger presses, drags and releases as the first pointer; a
// second finger lands as the second pointer and two fingers together report only a pinch zoom.
#pragma once

#include "engine/core/Math.h"
#include "input/InputCore.h"

class InputTouch : public InputCore {
public:
    // Which entry of `position` holds touch number 0's last position (it swaps when the
    // first of two fingers lifts, so the remaining finger keeps its history).
    int index = 0;
    engine::Vector2 position[2];

    // Reads the touches and sends this frame's events.
    void Update() override;

private:
    void OneFinger();
    void TwoFingers();
    void StorePair(engine::Vector2 touch0, engine::Vector2 touch1);
};
