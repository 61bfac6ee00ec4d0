// The seed picture inside every ninja object, on show until the ninja hatches.
#pragma once

#include "engine/core/GameObject.h"

class Seed : public engine::Component {
public:
    // Shows the picture of seed level lv (the sprite manager's seed picture lv - 1) on this
    // object's sprite renderer.
    void SetLevel(int lv);
};
