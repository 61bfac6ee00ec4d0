/*
 * Translates one or two fingers into pointer and zoom events. Update chooses the path by touch
 * count, and both paths share the two stored positions and the index that says which of them
 * belongs to touch 0. Keeping that index right as fingers come and go is what lets a drag continue
 * without a jump after a pinch.
 */
#include "input/InputTouch.h"

#include "engine/core/Input.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

// With no touch, or with three or more, nothing is sent and the stored positions stay as they
// were.
void InputTouch::Update() {
    const int count = Input::touchCount();
    if (count == 1)
        OneFinger();
    else if (count == 2)
        TwoFingers();
}

void InputTouch::OneFinger() {
    const engine::Touch touch = Input::GetTouch(0);
    const Vector2 p = touch.position;
    switch (touch.phase) {
        case TouchPhase::Began: Send({InputEvent::eTouch1Down, p, {}}); break;
        case TouchPhase::Moved: Send({InputEvent::eTouch1Move, p, p - position[index]}); break;
        case TouchPhase::Ended: Send({InputEvent::eTouch1Up, p, {}}); break;
        case TouchPhase::Stationary:
        case TouchPhase::Canceled: return;  // nothing sent, and the stored position stays
    }
    position[index] = p;
}

void InputTouch::TwoFingers() {
    const engine::Touch touch0 = Input::GetTouch(0);
    const engine::Touch touch1 = Input::GetTouch(1);
    if (touch0.phase == TouchPhase::Ended) {
        // Touch 1 becomes touch 0 from the next frame on; its last position is the other entry.
        index = 1 - index;
        return;
    }
    if (touch0.phase == TouchPhase::Began) {
        // A finger that lands as touch 0 pushes the earlier one to number 1, so the index flips to
        // leave the earlier finger its own entry. Both positions are stored so that the next pinch
        // step starts from here; no event is sent.
        index = 1 - index;
        StorePair(touch0.position, touch1.position);
        return;
    }
    switch (touch1.phase) {
        case TouchPhase::Began:
            StorePair(touch0.position, touch1.position);
            Send({InputEvent::eTouch2Down, touch1.position, {}});
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            // The distance is the same whichever entry belongs to touch 0, so the index plays no
            // part. Fingers moving from 200 to 300 pixels apart send 0.1, and closing by as much
            // sends -0.1.
            const float before = (position[0] - position[1]).Magnitude();
            const float now = (touch0.position - touch1.position).Magnitude();
            Send({InputEvent::eTouchZoom, (now - before) * 0.001f, {}});
            StorePair(touch0.position, touch1.position);
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled: break;
    }
}

void InputTouch::StorePair(Vector2 touch0, Vector2 touch1) {
    position[index] = touch0;
    position[1 - index] = touch1;
}
