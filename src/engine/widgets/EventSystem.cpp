/*
 * Turns the raw mouse, touch and wheel state of a frame into press, drag, click and scroll calls
 * on widgets. AfterEvents drives it: layout first, because hit tests read the canvases' matrices,
 * then touches, mouse and wheel. Each mouse or finger has an entry in a shared map, and its life
 * runs through Press, Move and Release, which keep the targets chosen at the press until the end.
 * Input that lands on a graphic is captured in Input. Touches drive widgets only where touch is
 * supported; elsewhere the mouse does, and touches are merely tested for capture.
 */
#include "engine/widgets/EventSystem.h"

#include <cmath>
#include <set>

#include "engine/widgets/Canvas.h"
#include "engine/core/Input.h"
#include "engine/widgets/UIGraphic.h"
#include "engine/widgets/UISelectable.h"

namespace engine {

namespace {

// The system constructed last, until it is destroyed or shut down.
EventSystem* liveSystem = nullptr;
// The mouse's key in the pointer map, beside the finger ids.
constexpr int kMouse = -1;

// Tests the determinant of the 2×2 part: a uniform scale of 0.01 gives 0.0001 and passes, a scale
// of 0 gives 0 and fails.
bool Invertible(const Affine& m) { return std::fabs(m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0]) > 1e-8f; }

// Walks the draw list backwards, so the first hit is the top-most graphic. The list is static and
// keeps its storage between calls, so nothing called in the loop may come back into this function.
void HitsAt(Vector2 screen, std::vector<Graphic*>& out, bool firstOnly) {
    static std::vector<UIDrawItem> items;
    items.clear();
    Canvas::CollectGraphics(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget) continue;
        if (it->clipped && !it->clip.Contains(screen)) continue;
        // A widget scaled to nothing (a popup at the start of its scale-in) covers no point.
        if (!Invertible(it->localToScreen)) continue;
        // The screen point is taken into the widget's own space, so rotated and scaled widgets are
        // tested against their unrotated shape.
        const Vector2 local = it->localToScreen.Inverse().Apply({screen.x, screen.y, 0}).xy();
        if (!g->HitLocal(local)) continue;
        out.push_back(g);
        if (firstOnly) return;
    }
}

// The nearest object from `go` upwards with a usable Selectable; a disabled one is passed over and
// the search goes on to its parent. Null gives null, which Press relies on for a press on empty
// space.
GameObject* SelectableAbove(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (auto* s = t->gameObject()->GetComponent<Selectable>(); s && s->isActiveAndEnabled()) return t->gameObject();
    return nullptr;
}

}  // namespace

EventSystem::EventSystem() { liveSystem = this; }

EventSystem::~EventSystem() {
    // An older system destroyed after a newer one was made must not unregister the newer one.
    if (liveSystem == this) liveSystem = nullptr;
}

// Callers get an object even when no system is live: a static one stands in, built through its own
// constructor.
EventSystem* EventSystem::current() {
    if (liveSystem) return liveSystem;
    static EventSystem dormant{Dormant{}};
    return &dormant;
}

// Presses under way are dropped without any pointer-up or end-drag call.
void EventSystem::Shutdown() {
    pointers.clear();
    selected.reset();
    if (liveSystem == this) liveSystem = nullptr;
}

Graphic* EventSystem::Raycast(Vector2 screen) {
    std::vector<Graphic*> hits;
    HitsAt(screen, hits, true);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screen) {
    std::vector<Graphic*> hits;
    HitsAt(screen, hits, false);
    return hits;
}

// Casts afresh at the pointer's present position rather than using the object found at the press.
// A finger id not among the current touches gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId == kMouse) return Raycast(Input::mousePosition().xy()) != nullptr;
    for (const Touch& t : Input::RawTouches())
        if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
    return false;
}

// Data is given only while the pointer is down: the mouse's entry stays in the map after its
// release and counts as absent here.
const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.down ? &it->second.data : nullptr;
}

void EventSystem::AfterEvents() {
    // Laying out every widget costs about as much as a whole headless game frame: do it only when
    // a pointer is about to be hit-tested. Canvases still follow the camera every frame.
    bool pointerBusy = !Input::RawTouches().empty() || Input::RawWheel() != 0.0f ||
                       (!Input::touchSupported() && (Input::RawMouseDown(0) || Input::RawMouseHeld(0) || Input::RawMouseUp(0)));
    // A pointer still marked down needs the layout even without raw input: if the input was reset,
    // its Release casts a ray this frame.
    for (const auto& [id, p] : pointers) pointerBusy = pointerBusy || p.down;
    if (pointerBusy)
        Canvas::UpdateLayouts();
    else
        for (Canvas* c : Canvas::RootCanvasesInOrder()) c->FollowCamera();
    ProcessTouches();
    if (!Input::touchSupported()) ProcessMouse();
    ProcessWheel();
    if (GameObject* s = selected.get(); s && !s->activeInHierarchy()) selected.reset();
}

void EventSystem::ProcessMouse() {
    Pointer& p = pointers[kMouse];
    p.data.pointerId = kMouse;
    const Vector2 pos = Input::mousePosition().xy();
    const bool down = Input::RawMouseDown(0), up = Input::RawMouseUp(0), held = Input::RawMouseHeld(0);
    if (down && up) {
        // Both edges in one frame: held tells which came last.
        if (held) {
            // Up, then down: the old press ends, with its click, before the new one begins.
            if (p.down) Release(p, pos, false);
            if (Press(p, pos)) Input::CaptureMouseButton(0);
        } else {
            // Down, then up: the whole click happens within this frame.
            if (Press(p, pos)) Input::CaptureMouseButton(0);
            Release(p, pos, false);
        }
    } else if (down) {
        // A second down with no up between them: the earlier press is cancelled, so it gives no
        // click.
        if (p.down) Release(p, pos, true);
        if (Press(p, pos)) Input::CaptureMouseButton(0);
    } else if (up) {
        if (p.down) Release(p, pos, false);
    } else if (p.down && !held) {
        Release(p, pos, true);  // the input state was reset under us
    } else if (p.down) {
        Move(p, pos);
    } else {
        // With no button down only the position is kept; no handler is called.
        p.data.position = pos;
    }
}

void EventSystem::ProcessTouches() {
    const bool drive = Input::touchSupported();
    std::set<int> seen;
    for (const Touch& t : Input::RawTouches()) {
        seen.insert(t.fingerId);
        auto it = pointers.find(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began: {
                // The same finger begins again with its old press still open: that press is
                // cancelled where it last was.
                if (it != pointers.end() && it->second.down) Release(it->second, it->second.data.position, true);
                bool hit = false;
                if (drive) {
                    Pointer& p = pointers[t.fingerId];
                    p.data.pointerId = t.fingerId;
                    hit = Press(p, t.position);
                } else {
                    hit = Raycast(t.position) != nullptr;
                }
                if (hit) Input::CaptureTouch(t.fingerId);
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (drive && it != pointers.end() && it->second.down) Move(it->second, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                const bool canceled = t.phase == TouchPhase::Canceled;
                if (it == pointers.end() || !it->second.down) {
                    // Down and up within one frame: a whole tap.
                    bool hit = false;
                    // Without `drive` no press is recorded for a finger, so the end of a longer
                    // touch comes here too.
                    if (drive) {
                        Pointer& p = pointers[t.fingerId];
                        p.data.pointerId = t.fingerId;
                        hit = Press(p, t.position);
                        Release(p, t.position, canceled);
                    } else {
                        hit = Raycast(t.position) != nullptr;
                    }
                    if (hit) Input::CaptureTouch(t.fingerId);
                } else {
                    Release(it->second, t.position, canceled);
                }
                // Erased by key, as `it` may be the end iterator when the entry was made just
                // above.
                pointers.erase(t.fingerId);
                break;
            }
        }
    }
    // Fingers that vanished without an end (input reset) are cancelled.
    for (auto it = pointers.begin(); it != pointers.end();) {
        // The mouse is never among the touches seen, so its entry has to be spared by name.
        if (it->first != kMouse && !seen.count(it->first)) {
            if (it->second.down) Release(it->second, it->second.data.position, true);
            it = pointers.erase(it);
        } else {
            ++it;
        }
    }
}

void EventSystem::ProcessWheel() {
    const float steps = Input::RawWheel();
    if (steps == 0.0f) return;
    const Vector2 pos = Input::mousePosition().xy();
    Graphic* g = Raycast(pos);
    if (!g) return;
    // Over a widget or a popup's blocker the wheel is the UI's: the field must not zoom too.
    Input::CaptureWheel();
    if (GameObject* h = GetEventHandler<IScrollHandler>(g->gameObject())) {
        PointerEventData d;
        d.position = pos;
        d.scrollDelta = {0, steps};
        Execute<IScrollHandler>(h, &IScrollHandler::OnScroll, d);
    }
}

// Starts a press and fixes its targets; true when a graphic was hit. The pointer counts as down
// even on a miss, so its release is still followed.
bool EventSystem::Press(Pointer& p, Vector2 pos) {
    PointerEventData& d = p.data;
    d.position = d.pressPosition = pos;
    d.delta = {};
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.pointerPress.reset();
    d.pointerDrag.reset();
    p.clickHandler.reset();
    p.down = true;
    Graphic* g = Raycast(pos);
    GameObject* hit = g ? g->gameObject() : nullptr;
    d.pointerCurrentRaycast = hit;
    // A press anywhere but on the selected control drops the selection (a selectable pressed
    // selects itself in its own handler).
    if (selected.get() && SelectableAbove(hit) != selected.get()) selected.reset();
    if (!hit) return false;
    GameObject* downHandler = GetEventHandler<IPointerDownHandler>(hit);
    if (downHandler) Execute<IPointerDownHandler>(downHandler, &IPointerDownHandler::OnPointerDown, d);
    GameObject* click = GetEventHandler<IPointerClickHandler>(hit);
    // The target of the later pointer-up and that of the click can differ: a child with a down
    // handler inside a clickable parent gets the up, the parent the click.
    d.pointerPress = downHandler ? downHandler : click;
    p.clickHandler = click;
    if (GameObject* drag = GetEventHandler<IDragHandler>(hit)) {
        d.pointerDrag = drag;
        Execute<IInitializePotentialDragHandler>(drag, &IInitializePotentialDragHandler::OnInitializePotentialDrag, d);
    }
    return true;
}

void EventSystem::Move(Pointer& p, Vector2 pos) {
    PointerEventData& d = p.data;
    d.delta = pos - d.position;
    d.position = pos;
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    // The distance is measured from the press, not from the last step. With a threshold of 10 and
    // two steps of 6 the same way, the first does nothing; the second makes 12, begins the drag
    // and reports a delta of 6. With the threshold off, the first Move begins the drag, even
    // without movement.
    if (!d.dragging && (!d.useDragThreshold || (pos - d.pressPosition).Magnitude() >= pixelDragThreshold)) {
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, &IBeginDragHandler::OnBeginDrag, d);
        // A drag handler above the pressed control (a list behind its buttons) takes the press over.
        if (GameObject* press = d.pointerPress.get(); press != drag) {
            if (press) Execute<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, d);
            d.eligibleForClick = false;
            d.pointerPress.reset();
            p.clickHandler.reset();
        }
    }
    // A finger or mouse at rest sends no drag calls.
    if (d.dragging && (d.delta.x != 0.0f || d.delta.y != 0.0f)) Execute<IDragHandler>(drag, &IDragHandler::OnDrag, d);
}

void EventSystem::Release(Pointer& p, Vector2 pos, bool canceled) {
    PointerEventData& d = p.data;
    // The last stretch goes through Move first, so a quick swipe can still begin its drag here and
    // lose its click to a list behind the button.
    if (!(pos == d.position)) Move(p, pos);
    if (GameObject* press = d.pointerPress.get()) Execute<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, d);
    Graphic* g = Raycast(pos);
    d.pointerCurrentRaycast = g ? g->gameObject() : nullptr;
    if (GameObject* click = p.clickHandler.get(); click && !canceled && d.eligibleForClick) {
        // A click needs the same handler under the release as under the press; sliding off a
        // button and letting go gives none. A drag on the pressed object itself does not rule the
        // click out.
        if (GetEventHandler<IPointerClickHandler>(g ? g->gameObject() : nullptr) == click)
            Execute<IPointerClickHandler>(click, &IPointerClickHandler::OnPointerClick, d);
    }
    // A cancelled press still gets its pointer-up and end-drag; only the click is withheld.
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        Execute<IEndDragHandler>(drag, &IEndDragHandler::OnEndDrag, d);
    // Cleared after the handlers, which still find the press and drag targets set and the pointer
    // down.
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.pointerDrag.reset();
    p.clickHandler.reset();
    p.down = false;
}

}  // namespace engine
