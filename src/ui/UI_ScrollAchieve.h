// The achievement list: one row per achievement kind, in table order, built once per scene.
#pragma once

#include <functional>
#include <vector>

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "ui/UI_ListRows.h"

class UI_ItemAchieve;

class UI_ScrollAchieve : public engine::Component {
public:
    const engine::Template* Item = nullptr;  // row template, holds a UI_ItemAchieve
    std::vector<engine::Handle<UI_ItemAchieve>> itemList;
    ui_list::Grid grid;  // row size and spacing
    // Recounts the claimable-achievement badge (the HUD's SetAchieveEnableRefresh).
    std::function<void()> onEnableRefresh;

    // Builds a row per kind at its saved level, once; later calls do nothing.
    void SetItem();
    // Re-reads every row from the saved levels and progress.
    void RefreshItem();
    // After a claim of `data`: the record to show next and whether the kind is complete go to
    // callback, then the badge is recounted.
    void OnReward(const AchieveData& data, const std::function<void(const AchieveData*, bool)>& callback);

    // The record a kind shows at its saved level, and whether the kind is complete there.
    static const AchieveData* CurrentRecord(AchieveDef type, bool& complete);
};
