// Base of the controls a player presses (buttons, sliders, drop-downs): the interactable flag
// and the colour tint that shows the control's state on its target graphic.
#pragma once

#include "engine/widgets/EventSystem.h"
#include "engine/widgets/UIGraphic.h"

namespace engine {

// Tints multiplied into the target graphic's colour for each state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class SelectionState { Normal, Pressed, Selected, Disabled };

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // A control that is not interactable ignores presses (they still do not reach the game) and
    // shows the disabled tint.
    bool interactable = true;
    ColorBlock colors;
    // The graphic that shows the state; the object's own graphic when none is set.
    Handle<Graphic> targetGraphic;

    // Interactable, and active and enabled.
    bool IsInteractable() const;
    bool isPressed() const { return pressed; }
    SelectionState currentSelectionState() const;
    // Writes the state's tint to the target graphic now (the frame does it in LateUpdate).
    void ApplyTint();

    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

private:
    bool pressed = false;
};

}  // namespace engine
