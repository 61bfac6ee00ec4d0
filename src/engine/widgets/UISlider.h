// A value between minValue and maxValue shown by a fill rect (and a handle), set by pressing or
// dragging along it when interactable. Also the engine's progress bar (interactable off).
#pragma once

#include "engine/widgets/UIEvent.h"
#include "engine/widgets/UISelectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    // Stretched to the value along the direction (or, if it carries a filled Image, its fill amount is set).
    Handle<RectTransform> fillRect;
    // Anchored at the value along the direction.
    Handle<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float value() const;
    // Clamped (and rounded with wholeNumbers); onValueChanged fires when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    // Moves the fill and the handle to the value.
    void UpdateVisuals();

    void Awake() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void FollowPointer(const PointerEventData& data);
    float current = 0.0f;
};

}  // namespace engine
