// The upgrade popup: a list of the upgrade kinds the table gives more than one level, each row with
// its value now and next and the price of the next level, bought with gold or diamonds. A bought
// level is saved first, then applied at once (the controller's setters, the skills, the seed store
// and the population), and the list and the HUD badge are refreshed.
//
// Level convention: saved level L picks the kind's row at position L - 1 as current and L as next;
// a kind is at its maximum when its last row's Level is below L + 1.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/core/Resources.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UIText.h"
#include "ui/UI_Popup.h"

class UI_ScrollUpgrade;

// One row of the list.
class UI_ItemUpgrade : public engine::Component {
public:
    // ---- row objects (set by the row template) ----
    engine::Handle<engine::Text> itemName;
    engine::Handle<engine::Text> itemLevel;
    engine::Handle<engine::Text> itemCost;
    engine::Handle<engine::GameObject> itemCostgold;
    engine::Handle<engine::GameObject> itemCostdia;
    engine::Handle<engine::GameObject> Button;
    engine::Handle<engine::Text> abilityCurrent;
    engine::Handle<engine::Text> abilityUnitCurrent;
    engine::Handle<engine::Text> abilityNext;
    engine::Handle<engine::Text> abilityUnitNext;
    engine::Handle<engine::Image> Icon;

    engine::Handle<UI_ScrollUpgrade> parent;
    // Rows of the current and the next level; next is none at the maximum.
    const UpgradeData* UpgradeInfoCurrent = nullptr;
    const UpgradeData* UpgradeInfoNext = nullptr;
    bool enable = false;  // a next level exists
    UpgradeDef itemType{};

    void SetInfo(UI_ScrollUpgrade* scroll, UpgradeDef type);
    // Everything the row shows, from the saved level and the wallet.
    void RefreshItem();
    // The buy button: pays the next level, then has the list apply it.
    void OnUpgrade();
};

// The scrolling list: builds the rows once and counts the affordable kinds.
class UI_ScrollUpgrade : public engine::Component {
public:
    const engine::Template* Item = nullptr;  // row template
    // Folder of the row icons: a table Sprite "Sprites/Upgrade/Upgrade_01" is <folder>upgrade_01.svg.
    std::string IconFolder;
    // Rows stack down from the top of the list's object, this many reference pixels apart; the
    // object grows to hold them all.
    float RowHeight = 190;
    int EnableCount = 0;
    std::vector<engine::Handle<UI_ItemUpgrade>> itemList;

    // Builds a row per kind with more than one row, the first time only.
    void SetItem();
    // EnableCount = kinds whose next level the wallet can pay now.
    void CheckEnableCount();
    void RefreshItem();
    int GetEnableCount() const { return EnableCount; }
    // Saves the bought level, applies it by kind, calls back the row, refreshes the HUD.
    void OnUpgrade(const UpgradeData& data, std::function<void()> callback);

    // The affordable-kind count from the tables, the saved levels and the wallet.
    static int CountEnable();
    // The sprite path of a table icon.
    std::string IconPath(const std::string& tableSprite) const;
};

class UI_PopupUpgrade : public UI_Popup {
public:
    engine::Handle<UI_ScrollUpgrade> ScrollContents;

    // Builds the list once and counts the affordable upgrades.
    void Init() override;
    // Publishes the affordable count to the HUD badge.
    void ShowToolTip() override;
    void OnClose() override;
    // After the popup is shown: every row refreshed, even when nothing changed.
    void Open();
    // Recount, badge, rows: what the HUD's SetUpgradeEnableRefresh runs.
    void RefreshEnableCount();
    // Every row's name and level words.
    void Relabel() override { Open(); }
};
