// Device input state for the current frame. The platform layer (SDL events) and the headless
// runner feed it through the Inject* calls; game code reads it. Positions are screen pixels of
// the reference resolution with the origin at the bottom left.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode { Escape, F3, F11, Space, Return, Backspace, Count };

// One key or button: the frame's edges, held state and the UI's claim.
struct InputEdge {
    bool down = false, held = false, up = false;
    bool captured = false;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKeyDown(KeyCode k) { return keys[Idx(k)].down; }
    static bool GetKey(KeyCode k) { return keys[Idx(k)].held; }
    static bool GetKeyUp(KeyCode k) { return keys[Idx(k)].up; }

    // Mouse buttons 0 (left), 1 (right), 2 (middle). A press that the UI took is hidden from
    // these until it is released (see PointerCapturedByUI).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition() { return {mousePos.x, mousePos.y, 0}; }
    // "Mouse ScrollWheel" (wheel steps this frame, up positive); other names read 0.
    static float GetAxis(std::string_view name);
    // "Fire2" is the right mouse button.
    static bool GetButtonDown(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // Touches not taken by the UI, in finger order.
    static int touchCount();
    static Touch GetTouch(int index);
    static bool touchSupported() { return touchEnabled; }
    static void SetTouchSupported(bool v) { touchEnabled = v; }

    // ---- feeding (platform layer, runner) ----
    // Ends the frame's edges (presses, releases, wheel, ended touches); the loop calls it last.
    static void BeginFrame();
    static void InjectKey(KeyCode k, bool down);
    static void InjectMouseButton(int button, bool down, Vector2 position);
    static void InjectMouseMove(Vector2 position);
    static void InjectWheel(float steps);
    static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void Reset();

    // The UI's claim on pointers: a press on a widget or an open popup belongs to the UI until
    // it is released. The UI layer sets these in its hit test right after the events.
    static void CaptureMouseButton(int button) { if (InRange(button)) mouse[button].captured = true; }
    static void CaptureTouch(int fingerId);
    // A wheel turned over the UI scrolls the UI only, for this frame.
    static void CaptureWheel() { wheelCaptured = true; }
    static float RawWheel() { return wheel; }
    static bool PointerCapturedByUI(int button) { return InRange(button) && mouse[button].captured; }
    // Raw state for the UI itself, capture or not.
    static bool RawMouseDown(int b) { return InRange(b) && mouse[b].down; }
    static bool RawMouseHeld(int b) { return InRange(b) && mouse[b].held; }
    static bool RawMouseUp(int b) { return InRange(b) && mouse[b].up; }
    static const std::vector<Touch>& RawTouches() { return touches; }
    static bool RawTouchCaptured(int fingerId);

private:
    using Edge = InputEdge;
    static int Idx(KeyCode k) { return static_cast<int>(k); }
    static bool InRange(int b) { return b >= 0 && b < 3; }
    static inline Edge keys[static_cast<int>(KeyCode::Count)];
    static inline Edge mouse[3];
    static inline Vector2 mousePos;
    static inline float wheel = 0;
    static inline bool wheelCaptured = false;
    static inline std::vector<Touch> touches;
    static inline std::vector<int> capturedFingers;
    static inline bool touchEnabled = false;
};

}  // namespace engine
