/*
 * Derives a control's state from its flags and the event system's selection, and writes the
 * matching tint to the target graphic. Pointer and enable events apply the tint at once, while
 * LateUpdate repeats it to catch changes made elsewhere.
 */
#include "engine/widgets/UISelectable.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

// The order is the priority: a pressed control is also the selected one, and must show as pressed.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed) return SelectionState::Pressed;
    if (EventSystem::current()->currentSelectedGameObject() == gameObject()) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    switch (currentSelectionState()) {
        case SelectionState::Normal: g->stateTint = colors.normalColor; break;
        case SelectionState::Pressed: g->stateTint = colors.pressedColor; break;
        case SelectionState::Selected: g->stateTint = colors.selectedColor; break;
        case SelectionState::Disabled: g->stateTint = colors.disabledColor; break;
    }
}

void Selectable::LateUpdate() {
    // interactable is a plain field: its tint follows here, once a frame.
    if (!interactable) pressed = false;
    ApplyTint();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    // A switched-off control leaves its graphic as it would look without it.
    pressed = false;
    // Written directly, because ApplyTint would choose the disabled tint for an inactive control.
    if (Graphic* g = targetGraphic.get()) g->stateTint = Color::white();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed = true;
    EventSystem::current()->SetSelectedGameObject(gameObject());
    ApplyTint();
}

// Has no interactable check, so a press is released even if the control was switched off
// meanwhile.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed = false;
    ApplyTint();
}

}  // namespace engine
