// The rise-again loop on screen: the HUD control, its popup, and the statistics screen's row.
#pragma once

#include "engine/core/GameObject.h"

class UIManager;

namespace content {

// After BuildExtras: needs the statistics popup and the canvas.
void BuildRise(engine::Transform* canvas, UIManager* ui);

}  // namespace content
