/*
 * Keeps a number within two bounds and mirrors it in the anchors of a fill and a handle. Pointer
 * input is turned into a fraction of the track and takes the same path as SetValue, so it is
 * constrained, drawn and then announced. Pressed state and tint come from Selectable.
 */
#include "engine/widgets/UISlider.h"

#include <cmath>

#include "engine/widgets/UIImage.h"

namespace engine {

namespace {

bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
bool Vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }

}  // namespace

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

float Slider::Constrain(float v) const {
    // The bounds may be given in either order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Constrained again on reading, so a later change of the bounds or wholeNumbers takes effect
// without a new SetValue.
float Slider::value() const { return Constrain(current); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    const float before = value();
    current = Constrain(v);
    UpdateVisuals();
    // Fires after the visuals are updated, so listeners see the slider in its new state.
    if (notify && current != before) onValueChanged.Invoke(current);
}

float Slider::normalizedValue() const {
    if (std::fabs(maxValue - minValue) < 1e-6f) return 0.0f;
    // Also holds for swapped bounds: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * Clamp01(n)); }

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical = Vertical(direction), reversed = Reversed(direction);
    if (RectTransform* fill = fillRect.get()) {
        auto* image = fill->GetComponent<Image>();
        if (image && image->type == ImageType::Filled) {
            image->fillAmount = n;
            // The image does the cutting, so its rect spans the whole parent.
            fill->SetAnchors({0, 0}, {1, 1});
        } else {
            Vector2 lo{0, 0}, hi{1, 1};
            float& a = vertical ? (reversed ? lo.y : hi.y) : (reversed ? lo.x : hi.x);
            // Moves one edge only: at 0.3, LeftToRight sets the right edge to 0.3 and RightToLeft
            // the left edge to 0.7.
            a = reversed ? 1 - n : n;
            fill->SetAnchors(lo, hi);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed ? 1 - n : n;
        if (vertical)
            handle->SetAnchors({0, at}, {1, at});
        else
            handle->SetAnchors({at, 0}, {at, 1});
    }
}

void Slider::FollowPointer(const PointerEventData& data) {
    // The track is what the fill or handle move in: their parent, else the slider itself.
    RectTransform* track = nullptr;
    // The handle's parent is preferred to the fill's; the parts themselves move with the value and
    // cannot serve as a scale.
    for (RectTransform* part : {handleRect.get(), fillRect.get()})
        if (part && part->transform()->parent())
            if ((track = part->transform()->parent()->gameObject()->GetComponent<RectTransform>())) break;
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    const Rect r = track->rect();
    const Vector2 local = track->ScreenToLocal(data.position);
    // In a track 200 wide starting at x -100, a pointer at 50 gives 0.75, or 0.25 once reversed.
    float n = Vertical(direction) ? (r.height > 0 ? (local.y - r.y) / r.height : 0)
                                  : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    if (Reversed(direction)) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) FollowPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) FollowPointer(data);
}

}  // namespace engine
