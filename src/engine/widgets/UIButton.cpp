/*
 * Passes a click on to onClick if the button is interactable at that moment.
 */
#include "engine/widgets/UIButton.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
