// Spins its object about the vertical (y) axis at 100 degrees per second, from the angles it was
// created with.
#pragma once

#include "engine/core/GameObject.h"

class Rotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

    // Euler angles in degrees, applied to the object every frame.
    engine::Vector3 angle;

    // Creation: remembers the object's angles.
    void Awake() override;
    // Every frame: turns the y angle by the frame time at kDegreesPerSecond and applies all three.
    void Update() override;
};
