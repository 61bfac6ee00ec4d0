// What the scrolling lists of the menus share: rows stacked (or tiled) down their list object, the
// list object sized to hold them, texts in the player's language, effects shown over a widget.
#pragma once

#include <string>

#include "data/GameData.h"
#include "engine/GameObject.h"
#include "presentation/EffectManager.h"

namespace ui_list {

// Cells of a list: `columns` across, each `cell` pixels, `gap` between them.
struct Grid {
    int columns = 1;
    engine::Vector2 cell{900, 180};
    float gap = 12;
};

// Places the object as cell `index` of the grid, counting from the top left of the list object.
void PlaceCell(engine::GameObject* row, int index, const Grid& grid);
// Makes the list object tall enough for `count` cells (the scroll range follows).
void FitList(engine::GameObject* list, int count, const Grid& grid);
// The name in the player's language ("" when the language index is out of range).
std::string InLanguage(const LocalizedName& name);
// The word in the player's language, or `fallback` when the table lacks it.
std::string WordText(int code, const std::string& fallback = "");
// Takes the effect from the pool, puts it in the world under the widget's centre and plays it
// to its end.
void PlayEffectOver(EffectManager::EffectType type, engine::GameObject* widget);
// Clears the screen's selected control.
void ClearSelected();

}  // namespace ui_list
