// The shop list: one row per shop record that is shown, in table order, built once per scene.
#pragma once

#include <vector>

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "ui/UI_ListRows.h"

class UI_ItemShop;

class UI_ScrollShop : public engine::Component {
public:
    const engine::Template* Item = nullptr;  // row template, holds a UI_ItemShop
    std::vector<engine::Handle<UI_ItemShop>> itemList;
    ui_list::Grid grid;

    // Builds a row per record whose Show is not 0, once; later calls do nothing.
    void SetItem();
    // Every row's RefreshItem (each time the shop is shown).
    void RefreshItem();
    // Grants what a paid item gives: diamonds or gold through the wallet; other types nothing.
    void OnBuyItem(const ShopData& data);
    // What OnBuyItem grants, without a list.
    static void GrantItem(const ShopData& data);
};
