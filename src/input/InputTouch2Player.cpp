/*
 * Serves two players from one screen by giving each touch to a pointer according to the half it is
 * in. Start fixes the split line, and Update then asks IsPlayerOne about each touch and sends the
 * matching event. Movement is measured per touch number, not per player, so it stays continuous
 * when a finger changes halves.
 */
#include "input/InputTouch2Player.h"

#include <algorithm>

#include "engine/platform/Display.h"
#include "engine/core/Input.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

// divideMode must be set before this runs, because IsPlayerOne reads it on each call while the
// line stays fixed. With mode 0 and a height of 1920 the line is 960: y 959 is player one, y 960
// player two.
void InputTouch2Player::Start() {
    bound = divideMode == 0 ? engine::Screen::height() * 0.5f : engine::Screen::width() * 0.5f;
}

bool InputTouch2Player::IsPlayerOne(Vector2 p) const { return divideMode == 0 ? p.y < bound : p.x < bound; }

void InputTouch2Player::Update() {
    // `position` remembers two touches; a third finger has nowhere to keep its history.
    const int count = std::min(Input::touchCount(), 2);
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = Input::GetTouch(i);
        const Vector2 p = touch.position;
        // Decided per event: a finger dragged across the split line changes player.
        const bool one = IsPlayerOne(p);
        switch (touch.phase) {
            case TouchPhase::Began:
                Send({one ? InputEvent::eTouch1Down : InputEvent::eTouch2Down, p, {}});
                break;
            case TouchPhase::Moved:
                Send({one ? InputEvent::eTouch1Move : InputEvent::eTouch2Move, p, p - position[i]});
                break;
            case TouchPhase::Ended:
                Send({one ? InputEvent::eTouch1Up : InputEvent::eTouch2Up, p, {}});
                break;
            case TouchPhase::Stationary:
            // This continue leaves the loop step, not just the switch, so the stored position is
            // not updated.
            case TouchPhase::Canceled: continue;
        }
        position[i] = p;
    }
}
