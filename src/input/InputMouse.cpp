/*
 * Turns mouse state into pointer and zoom events once a frame. Start records the pointer position,
 * and each Update measures movement against it, sends button changes first, then movement, then
 * the wheel, and stores the new position. The held-button flags carry over between frames and
 * decide which pointers report a move.
 */
#include "input/InputMouse.h"

#include "engine/core/Input.h"

using engine::Input;
using engine::Vector2;

void InputMouse::Start() { mousePosition = Input::mousePosition().xy(); }

void InputMouse::Update() {
    const Vector2 p = Input::mousePosition().xy();
    if (Input::GetMouseButtonDown(0)) {
        buttonDown[0] = true;
        Send({InputEvent::eTouch1Down, p, p - mousePosition});
        mousePosition = p;
    }
    if (Input::GetMouseButtonUp(0)) {
        buttonDown[0] = false;
        Send({InputEvent::eTouch1Up, p, p - mousePosition});
        mousePosition = p;
    }
    if (Input::GetMouseButtonDown(1) || Input::GetButtonDown("Fire2")) {
        buttonDown[1] = true;
        Send({InputEvent::eTouch2Down, kSecondPointerDownPosition, {}});
        mousePosition = p;
    }
    if (Input::GetMouseButtonUp(1)) {
        buttonDown[1] = false;
        Send({InputEvent::eTouch2Up, p, {}});
        mousePosition = p;
    }
    // Any button event above has caught mousePosition up, so a press and a move in one frame
    // report only the press.
    if (p != mousePosition) {
        // With both buttons held, one movement is sent twice, once per pointer. Going from (100,
        // 100) to (110, 100) gives both a param2 of (10, 0).
        if (buttonDown[0]) Send({InputEvent::eTouch1Move, p, p - mousePosition});
        if (buttonDown[1]) Send({InputEvent::eTouch2Move, p, p - mousePosition});
    }
    mousePosition = p;
    // An axis reading of 0.5 is sent as a zoom of 0.1; a resting wheel sends nothing.
    const float zoom = Input::GetAxis("Mouse ScrollWheel") * kWheelZoom;
    if (zoom != 0.0f) Send({InputEvent::eTouchZoom, zoom, {}});
}
