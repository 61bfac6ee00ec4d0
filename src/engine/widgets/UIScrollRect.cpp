/*
 * Moves a content rect inside a view by dragging, wheel and coasting, and works out how far it has
 * strayed past the view's edges. Event hooks place the content at once; LateUpdate then springs it
 * back, lets it coast or samples the speed of a running drag, and reports movement since the last
 * frame. Both rects are compared in the view's local space, and CalculateOffset gives the
 * correction that movementType applies in full, softens or ignores. Position changes end in
 * SetContentPosition, which holds a disabled axis still.
 */
#include "engine/widgets/UIScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"

namespace engine {

namespace {

// Turns a pull past the edge into a smaller one of the same sign that grows ever slower and stays
// below viewSize: in a view of 1000, a pull of 100 gives about 52.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// Critically damped spring toward target, as game engines' SmoothDamp.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays within 0..1 for x >= 0, so a long frame cannot make the
    // spring blow up.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Landing beyond the target counts as arriving: out is snapped to it first, so the speed
    // computed next is 0 and the spring does not swing back.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = (out - target) / dt;
    }
    return out;
}

float& Axis(Vector2& v, int a) { return a == 0 ? v.x : v.y; }

}  // namespace

void ScrollRect::Awake() {
    RectTransform* view = View();
    if (view && !view->GetComponent<RectMask2D>()) view->gameObject()->AddComponent<RectMask2D>();
}

RectTransform* ScrollRect::View() {
    if (RectTransform* v = viewport.get()) return v;
    RectTransform* own = GetComponent<RectTransform>();
    if (!own) own = gameObject()->AddComponent<RectTransform>();
    return own;
}

Rect ScrollRect::ViewBounds() { return View()->rect(); }

// Content must be set; the callers check it first.
Rect ScrollRect::ContentBounds() {
    RectTransform* c = content.get();
    RectTransform* view = View();
    const Rect r = c->rect();
    const Affine toView = view->transform()->LocalToWorld().Inverse() * c->transform()->LocalToWorld();
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi{-lo.x, -lo.y};
    // All four corners are converted, because under rotation the extremes need not come from min
    // and max.
    for (Vector2 p : {r.min(), r.max(), Vector2{r.x, r.yMax()}, Vector2{r.xMax(), r.y}}) {
        const Vector3 q = toView.Apply({p.x, p.y, 0});
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    // Content shorter than the view sits by its pivot, as if it were as tall as the view.
    const Rect v = ViewBounds();
    Vector2 size = hi - lo, center = (lo + hi) * 0.5f;
    const Vector2 pivot = c->pivot();
    if (v.width > size.x) {
        center.x -= (v.width - size.x) * (pivot.x - 0.5f);
        size.x = v.width;
    }
    if (v.height > size.y) {
        // Grows the bounds away from the pivot. With a view 400 high, content 100 high and pivot.y
        // 1, the centre drops by 300 * 0.5 = 150, so the top edge stays put and the added 300 lies
        // below.
        center.y -= (v.height - size.y) * (pivot.y - 0.5f);
        size.y = v.height;
    }
    return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

// Returns the shift that closes the gap the content would leave after moving by delta, or zero on
// an axis without one. With a view of 0..400 and content at -600..400, a delta of 650 puts the low
// edge at 50, so the result is -50. ContentBounds is at least as large as the view, so both edges
// cannot gap at once.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Rect b = ContentBounds(), v = ViewBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        const float lo = (a == 0 ? b.x : b.y) + Axis(delta, a);
        const float hi = (a == 0 ? b.xMax() : b.yMax()) + Axis(delta, a);
        const float maxOffset = (a == 0 ? v.xMax() : v.yMax()) - hi;
        const float minOffset = (a == 0 ? v.x : v.y) - lo;
        if (minOffset < -0.001f)
            Axis(offset, a) = minOffset;
        else if (maxOffset > 0.001f)
            Axis(offset, a) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    const Vector2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    // An unchanged position is not written again.
    if (!(p == now)) c->SetAnchoredPosition(p);
}

Vector2 ScrollRect::normalizedPosition() {
    if (!content) return {};
    const Rect b = ContentBounds(), v = ViewBounds();
    auto axis = [](float contentMin, float contentSize, float viewMin, float viewSize) {
        // Nothing to scroll: the division below would be by about zero, so the answer is one end
        // or the other.
        if (contentSize <= viewSize + 0.001f) return viewMin > contentMin ? 1.0f : 0.0f;
        return (viewMin - contentMin) / (contentSize - viewSize);
    };
    return {axis(b.x, b.width, v.x, v.width), axis(b.y, b.height, v.y, v.height)};
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
    if (!content) return;
    const Rect b = ContentBounds(), v = ViewBounds();
    if (b.height <= v.height) return;
    // Inverts normalizedPosition: for a view of 0..400 and content 1000 high, 1 puts the content's
    // bottom at -600 and 0 puts it at 0.
    const float targetMin = v.y - Clamp01(n) * (b.height - v.height);
    const Vector2 now = content->anchoredPosition();
    SetContentPosition({now.x, now.y + (targetMin - b.y)});
    // Leftover speed would carry the content away from the requested place.
    velocity.y = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!content) return;
    // Measured in the view's space, which stays still while the content moves under the pointer.
    pointerStart = View()->ScreenToLocal(data.position);
    contentStart = content->anchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging || !content) return;
    const Vector2 local = View()->ScreenToLocal(data.position);
    // Worked out from the start of the drag, not the last event, so the rubber band's damping does
    // not build up from event to event.
    Vector2 position = contentStart + (local - pointerStart);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        const Rect v = ViewBounds();
        // The offset has already put the content on the edge; this lets it out again by the damped
        // part of the pull.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, v.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!content) return;
    // Wheel up brings the top of the list into view: the content moves down.
    const float steps = data.scrollDelta.y;
    Vector2 position = content->anchoredPosition();
    if (vertical)
        position.y -= steps * scrollSensitivity;
    else if (horizontal)
        position.x += steps * scrollSensitivity;
    // Only Clamped stops at the edge here; an Elastic list may overshoot and is sprung back in
    // LateUpdate.
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - content->anchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 before = c->anchoredPosition();
    // The spring and the drag speed both divide by dt, so a frame of zero length skips them.
    if (dt > 0) {
        Vector2 offset = CalculateOffset({});
        if (!dragging && (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
            Vector2 position = before;
            const bool axes[2] = {horizontal, vertical};
            for (int a = 0; a < 2; ++a) {
                float& v = Axis(velocity, a);
                if (!axes[a]) {
                    // Clearing the speed of a disabled axis also lets the outer condition go
                    // quiet.
                    v = 0;
                    continue;
                }
                float& p = Axis(position, a);
                if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                    // The target is the edge itself, and the coasting speed carries over into the
                    // spring.
                    p = SmoothDamp(p, p + Axis(offset, a), v, elasticity, dt);
                    if (std::fabs(v) < 1) v = 0;
                } else if (inertia) {
                    // Raising to dt makes the slowdown independent of frame rate: at 0.135 and 60
                    // frames a second, each frame keeps about 0.967 of the speed.
                    v *= std::pow(decelerationRate, dt);
                    if (std::fabs(v) < 1) v = 0;
                    p += v * dt;
                } else {
                    v = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                // Measured again, since coasting may have crossed an edge that the first offset
                // did not see.
                offset = CalculateOffset(position - before);
                position = position + offset;
                if (offset.x != 0) velocity.x = 0;
                if (offset.y != 0) velocity.y = 0;
            }
            SetContentPosition(position);
        }
        if (dragging && inertia && havePrevious) {
            const Vector2 now = c->anchoredPosition();
            const Vector2 fresh = (now - previousPosition) * (1.0f / dt);
            // Blends in about a sixth of the fresh speed per frame at 60 frames a second. This
            // smooths jitter, and a pause before release bleeds the speed off.
            const float t = Clamp01(dt * 10);
            velocity = velocity + (fresh - velocity) * t;
        }
    }
    // Drags move the content in the event hook, before this: compare with the last frame.
    const Vector2 after = c->anchoredPosition();
    const bool moved = havePrevious && !(after == previousPosition);
    // Stored before the event fires, so a move made by a listener is noticed next frame.
    previousPosition = after;
    havePrevious = true;
    if (moved) onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine
