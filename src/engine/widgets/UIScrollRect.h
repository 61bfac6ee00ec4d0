// A scrolling list: content dragged (with inertia) or wheeled inside a viewport that clips it.
//
// The content must be a child of the viewport; the viewport defaults to the scroll rect's own
// object and gets a RectMask2D when it has none. The scroll rect needs a raycast-target graphic
// on it or on the viewport (a transparent Image will do) so that drags between rows start a scroll.
// Movement runs in LateUpdate on unscaled time, so lists still scroll while the game is paused.
#pragma once

#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UIEvent.h"

namespace engine {

// Clips the drawing and the hit tests of everything below it to its rect.
class RectMask2D : public Component {};

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the content takes to spring back inside (Elastic).
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed left after one second of coasting.
    float decelerationRate = 0.135f;
    // Canvas pixels per wheel step.
    float scrollSensitivity = 60.0f;
    // Canvas pixels per second.
    Vector2 velocity;
    UIEvent<Vector2> onValueChanged;

    // 0 at the bottom (left), 1 at the top (right) of the scroll range.
    Vector2 normalizedPosition();
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    void StopMovement() { velocity = {}; }
    bool isDragging() const { return dragging; }

    void Awake() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

private:
    RectTransform* View();
    Rect ContentBounds();
    Rect ViewBounds();
    Vector2 CalculateOffset(Vector2 delta);
    void SetContentPosition(Vector2 p);

    Vector2 pointerStart;
    Vector2 contentStart;
    Vector2 previousPosition;
    bool dragging = false;
    bool havePrevious = false;
};

}  // namespace engine
