// What the scrolling lists of the menus share: rows stacked (or tiled) down their list object, the
// list object sized to hold them, texts in the player's language, effects shown over a widget.
#pragma once

#include <functional>
#include <string>

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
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
// Whether the row's controls may act: not while the close clip of the popup it sits in plays.
// (A hidden popup's rows are out of a player's reach; the balance bot buys through them.)
bool RowMayAct(const engine::Component* row);
// A shop cool-down on the game clock: every battle step `seconds` loses the game time that passed,
// `tick` gets the whole seconds left, and `done` runs once they are spent. Run it on the row, so
// that hiding the row ends it; `seconds` must live as long as the row (a field of it).
engine::Routine CoolDown(float& seconds, std::function<void(int)> tick, std::function<void()> done);

}  // namespace ui_list
