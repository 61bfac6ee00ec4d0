// The book's two lists (ninja levels, enemy levels), built once per scene in table order; one tab
// is shown at a time.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "ui/UI_ListRows.h"

class UI_ItemBook;

class UI_ScrollBook : public engine::Component {
public:
    const engine::Template* Item = nullptr;  // entry template, holds a UI_ItemBook
    std::vector<engine::Handle<UI_ItemBook>> itemListNinja;
    std::vector<engine::Handle<UI_ItemBook>> itemListEnemy;
    ui_list::Grid grid;
    // An entry's video was asked for and has not answered yet.
    bool videoPending = false;

    // Builds both lists, once (nothing when the ninja list has entries).
    void SetItem();
    // Refreshes the enemy entries, then the ninja entries.
    void RefreshItem();
    // Hides and refreshes the enemy entries, then shows and refreshes the ninja entries.
    void OnTabNinja();
    // Shows the enemy entries and hides the ninja entries, without refreshing.
    void OnTabEnemy();
};
