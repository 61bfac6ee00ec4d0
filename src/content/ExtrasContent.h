// The additions around the game: the time-away, statistics and comfort-and-saves popups, the
// HUD's statistics button, the option popup's entry to comfort and saves, and the play watcher.
#pragma once

#include "engine/core/GameObject.h"

class UIManager;

namespace content {

// After BuildPopups: needs the option popup and the canvas.
void BuildExtras(engine::Transform* canvas, UIManager* ui);

}  // namespace content
