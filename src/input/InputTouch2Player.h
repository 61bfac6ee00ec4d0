// The two-player source: the screen is split in two halves and every touch reports as the first
// pointer in player one's half and as the second pointer in player two's.
#pragma once

#include "engine/core/Math.h"
#include "input/InputCore.h"

class InputTouch2Player : public InputCore {
public:
    // Last reported positions of touch number 0 and touch number 1.
    engine::Vector2 position[2];
    // 0: lower half is player one, upper half player two; any other value: left and right.
    int divideMode = 0;
    // The split line in pixels, fixed when the source starts.
    float bound = 0;

    // Fixes `bound` from the screen size and divideMode.
    void Start() override;
    // Reads the first two touches and sends this frame's events; further touches are ignored.
    void Update() override;

private:
    bool IsPlayerOne(engine::Vector2 p) const;
};
