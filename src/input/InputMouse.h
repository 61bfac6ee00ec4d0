// The desktop source: the left button is the first pointer, the right button (or "Fire2") the
// second, and the wheel zooms.
#pragma once

#include "engine/core/Math.h"
#include "input/InputCore.h"

class InputMouse : public InputCore {
public:
    // Where the right button's press is reported, whatever the pointer position.
    static constexpr engine::Vector2 kSecondPointerDownPosition{500, 1400};
    static constexpr float kWheelZoom = 0.2f;

    // Pointer position at the end of the previous frame.
    engine::Vector2 mousePosition;
    // [0] left button held, [1] right button held.
    bool buttonDown[2] = {false, false};

    // Starts measuring movement from where the pointer is.
    void Start() override;
    // Reads buttons, pointer and wheel and sends this frame's events.
    void Update() override;
};
