#include "battle/Rotate.h"

#include <cmath>

#include "engine/core/Time.h"

void Rotate::Awake() { angle = transform()->localEulerAngles(); }

void Rotate::Update() {
    // Wrapped so that an object left spinning for hours keeps its float precision.
    angle.y = std::fmod(angle.y + engine::Time::deltaTime() * kDegreesPerSecond, 360.0f);
    transform()->SetLocalEulerAngles(angle);
}
