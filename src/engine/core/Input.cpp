/*
 * Holds the state of keys, mouse, wheel and touches for the current frame, in statics shared by
 * all callers. The Inject calls write events into it and the getters read it, leaving out what has
 * been captured. BeginFrame drops the one-frame parts (down, up, wheel, touch movement), so it has
 * to run before a new frame's events are injected, or it would wipe them.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

// InRange comes first because b is used as an array index; an unknown button reads as not pressed.
bool Input::GetMouseButtonDown(int b) { return InRange(b) && mouse[b].down && !mouse[b].captured; }
bool Input::GetMouseButton(int b) { return InRange(b) && mouse[b].held && !mouse[b].captured; }
bool Input::GetMouseButtonUp(int b) { return InRange(b) && mouse[b].up && !mouse[b].captured; }

float Input::GetAxis(std::string_view name) {
    return name == "Mouse ScrollWheel" && !wheelCaptured ? wheel : 0.0f;
}
bool Input::GetButtonDown(std::string_view name) { return name == "Fire2" && GetMouseButtonDown(1); }
bool Input::GetButton(std::string_view name) { return name == "Fire2" && GetMouseButton(1); }
bool Input::GetButtonUp(std::string_view name) { return name == "Fire2" && GetMouseButtonUp(1); }

bool Input::RawTouchCaptured(int fingerId) {
    return std::find(capturedFingers.begin(), capturedFingers.end(), fingerId) != capturedFingers.end();
}

int Input::touchCount() {
    int n = 0;
    for (const Touch& t : touches)
        if (!RawTouchCaptured(t.fingerId)) ++n;
    return n;
}

// index counts uncaptured touches, to match touchCount: with fingers 3 and 5 down and 3 captured,
// the count is 1 and index 0 gives finger 5. An index outside the count gives a default Touch.
Touch Input::GetTouch(int index) {
    for (const Touch& t : touches) {
        if (RawTouchCaptured(t.fingerId)) continue;
        if (index-- == 0) return t;
    }
    return {};
}

void Input::CaptureTouch(int fingerId) {
    if (!RawTouchCaptured(fingerId)) capturedFingers.push_back(fingerId);
}

void Input::BeginFrame() {
    for (Edge& k : keys) k.down = k.up = false;
    for (Edge& m : mouse) {
        // A captured press stays the UI's through the frame of its release.
        if (m.up) m.captured = false;
        m.down = m.up = false;
    }
    wheel = 0;
    wheelCaptured = false;
    // Ended touches disappear; the rest stand still until an event moves them.
    std::vector<Touch> kept;
    for (Touch& t : touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // The capture goes with the touch, so a later touch that reuses the id starts
            // uncaptured.
            capturedFingers.erase(std::remove(capturedFingers.begin(), capturedFingers.end(), t.fingerId),
                                  capturedFingers.end());
            continue;
        }
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        kept.push_back(t);
    }
    touches.swap(kept);
}

void Input::InjectKey(KeyCode k, bool down) {
    Edge& e = keys[Idx(k)];
    if (down) {
        // A repeated down event for a held key gives no second down edge. A press and release
        // within one frame leave both down and up set with held false, so a quick tap is still
        // seen.
        if (!e.held) e.down = true;
        e.held = true;
    } else {
        if (e.held) e.up = true;
        e.held = false;
    }
}

void Input::InjectMouseButton(int button, bool down, Vector2 position) {
    if (!InRange(button)) return;
    mousePos = position;
    Edge& e = mouse[button];
    if (down) {
        if (!e.held) {
            e.down = true;
            // A new press starts out uncaptured, even if the one before it was captured.
            e.captured = false;
        }
        e.held = true;
    } else {
        if (e.held) e.up = true;
        e.held = false;
    }
}

void Input::InjectMouseMove(Vector2 position) { mousePos = position; }

void Input::InjectWheel(float steps) { wheel += steps; }

void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    if (it == touches.end()) {
        if (phase != TouchPhase::Began) return;  // a move or end for a finger we never saw go down
        touches.push_back({fingerId, position, {}, TouchPhase::Began});
        // Sorting by finger id keeps the order of GetTouch independent of which finger went down
        // first.
        std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
        return;
    }
    // Several moves in one frame add up: from x = 10 to 14 and then to 20 gives a delta of 4 + 6 =
    // 10.
    it->deltaPosition = it->deltaPosition + (position - it->position);
    it->position = position;
    // A touch that began this frame keeps Began even if it also moved.
    if (it->phase == TouchPhase::Began && phase == TouchPhase::Moved) return;
    it->phase = phase;
}

void Input::Reset() {
    for (Edge& k : keys) k = {};
    for (Edge& m : mouse) m = {};
    mousePos = {};
    wheel = 0;
    wheelCaptured = false;
    touches.clear();
    capturedFingers.clear();
    touchEnabled = false;
}

}  // namespace engine
