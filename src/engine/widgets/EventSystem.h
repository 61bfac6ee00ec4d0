// Pointer events for widgets, and the selected control.
//
// Add the EventSystem as a subsystem after the Display. In its AfterEvents hook (after the device
// events, before any Update) it lays out the canvases while a pointer is active, hit-tests every
// new press top-most first, and claims for the UI each press (mouse button 0 or a touch that
// begins) that lands on a raycast-target graphic: Input then hides that press from the game until
// it is released, so a drag in a popup's list never reaches the field behind it. Presses
// elsewhere are left alone.
//
// The widget events are dispatched from the same hook, in this order for one pointer: pointer
// down, then moves (begin drag once the pointer has moved pixelDragThreshold from the press,
// drag), then pointer up, click (when released over the object that took the press and no drag
// took over the press) and end drag. Handlers are the components implementing the interfaces
// below, found from the hit object upwards. Touches drive the widgets when Input::touchSupported()
// is set, the mouse otherwise; the wheel scrolls whatever scroll handler lies under the mouse.
#pragma once

#include <map>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;

struct PointerEventData {
    // -1 for the mouse, otherwise the finger id.
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    // Wheel steps (up positive) for scroll events.
    Vector2 scrollDelta;
    Handle<GameObject> pointerPress;
    Handle<GameObject> pointerDrag;
    Handle<GameObject> pointerCurrentRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    // A handler may clear this in OnInitializePotentialDrag to drag from the first move (sliders).
    bool useDragThreshold = true;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

class EventSystem : public Subsystem {
public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system in the frame; without one, a dormant one that keeps the selection only.
    static EventSystem* current();

    const char* Name() const override { return "EventSystem"; }
    void AfterEvents() override;
    void Shutdown() override;

    GameObject* currentSelectedGameObject() const { return selected.get(); }
    void SetSelectedGameObject(GameObject* go) { selected = go; }
    // Pixels a press must travel before it becomes a drag.
    float pixelDragThreshold = 20.0f;

    // Whether the pointer (mouse -1, or a finger) is over a raycast-target graphic.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The pointer's state while it is down, or none.
    const PointerEventData* pointer(int pointerId) const;

    // The top-most raycast-target graphic at a screen point, or none.
    static Graphic* Raycast(Vector2 screen);
    // Every raycast-target graphic at a screen point, top-most first.
    static std::vector<Graphic*> RaycastAll(Vector2 screen);

    // The first object from go upwards with an active, enabled component implementing I.
    template <class I>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (FirstHandler<I>(t->gameObject())) return t->gameObject();
        return nullptr;
    }
    // Calls fn on every active, enabled component of go implementing I; false when there is none.
    template <class I>
    static bool Execute(GameObject* go, void (I::*fn)(PointerEventData&), PointerEventData& data) {
        if (!go || !go->IsAlive()) return false;
        bool any = false;
        // Handlers may add components: walk by index, over the count at the start.
        const auto& comps = go->Components();
        const size_t n = comps.size();
        for (size_t i = 0; i < n && i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<I*>(c)) {
                any = true;
                try {
                    (h->*fn)(data);
                } catch (const std::exception& ex) {
                    Log::Error("UI event handler on '" + go->name() + "' failed: " + ex.what());
                } catch (...) {
                    Log::Error("UI event handler on '" + go->name() + "' failed");
                }
            }
        }
        return any;
    }

private:
    struct Pointer {
        PointerEventData data;
        Handle<GameObject> clickHandler;
        bool down = false;
    };
    struct Dormant {};
    explicit EventSystem(Dormant) {}
    template <class I>
    static I* FirstHandler(GameObject* go) {
        for (const auto& c : go->Components())
            if (c->IsAlive() && c->isActiveAndEnabled())
                if (auto* h = dynamic_cast<I*>(c.get())) return h;
        return nullptr;
    }
    void ProcessMouse();
    void ProcessTouches();
    void ProcessWheel();
    bool Press(Pointer& p, Vector2 pos);
    void Move(Pointer& p, Vector2 pos);
    void Release(Pointer& p, Vector2 pos, bool canceled);

    std::map<int, Pointer> pointers;
    Handle<GameObject> selected;
};

}  // namespace engine
