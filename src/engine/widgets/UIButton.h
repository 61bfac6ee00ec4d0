// A push button: onClick fires once when a press that began on the button is released over it,
// only while the button is interactable.
#pragma once

#include "engine/widgets/UIEvent.h"
#include "engine/widgets/UISelectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
