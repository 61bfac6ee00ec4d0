/*
 * Builds one row per achievement kind and decides which record a kind shows. CurrentRecord maps
 * the saved level to a table record, and SetItem hands that record to a new row. After a claim,
 * OnReward picks the following record and returns it through the row's callback. SetItem must run
 * before RefreshItem has rows to work on.
 */
#include "ui/UI_ScrollAchieve.h"

#include <string>

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "save/GameConfig.h"
#include "ui/UI_ItemAchieve.h"

// Records are asked for by level from 1. With 5 records, saved level 0 shows record 1, level 3
// shows record 3, and level 5 or more shows record 5 as complete. A kind without records gives
// null and is not complete.
const AchieveData* UI_ScrollAchieve::CurrentRecord(AchieveDef type, bool& complete) {
    const DataManager* dm = DataManager::instance();
    const int count = dm->GetAchieveItemCount(type);
    complete = false;
    if (count == 0) return nullptr;
    const int level = GameConfig::instance()->GetAchieveItemLevel(static_cast<int>(type));
    if (level >= count) {
        complete = true;
        return dm->GetAchieveItem(type, count);
    }
    return dm->GetAchieveItem(type, level < 1 ? 1 : level);
}

void UI_ScrollAchieve::SetItem() {
    if (!itemList.empty()) return;
    if (!Item) {
        engine::Log::Error("UI_ScrollAchieve: no row template; the achievement list stays empty");
        return;
    }
    for (const auto& [type, rows] : DataManager::instance()->AchieveList) {
        bool complete = false;
        const AchieveData* record = CurrentRecord(type, complete);
        if (!record) {
            engine::Log::Warning("UI_ScrollAchieve: achievement kind " + std::to_string(static_cast<int>(type)) +
                                 " has no rows in Table_Acheive.csv; it gets no row");
            // Slots follow the number of rows built, so a skipped kind leaves no gap.
            continue;
        }
        engine::GameObject* row = engine::Instantiate(Item, gameObject()->transform());
        row->SetName("Item_" + std::to_string(static_cast<int>(type)));
        row->transform()->SetLocalScale({1, 1, 1});
        engine::Vector3 local = row->transform()->localPosition();
        local.z = 0;
        row->transform()->SetLocalPosition(local);
        ui_list::PlaceCell(row, static_cast<int>(itemList.size()), grid);
        auto* item = row->GetComponent<UI_ItemAchieve>();
        if (!item) {
            engine::Log::Error("UI_ScrollAchieve: the row template has no UI_ItemAchieve");
            engine::GameObject::Destroy(row);
            // The rows share one template, so the remaining kinds would fail in the same way.
            return;
        }
        item->SetInfo(this, record, complete);
        itemList.emplace_back(item);
    }
    ui_list::FitList(gameObject(), static_cast<int>(itemList.size()), grid);
}

void UI_ScrollAchieve::RefreshItem() {
    for (const auto& item : itemList)
        if (item) item->RefreshItem();
}

// With 5 records, a claim at level 3 moves on to record 4, and a claim at level 4 gives record 5
// marked complete. The callback is required, while the badge hook may be unset and runs after it.
void UI_ScrollAchieve::OnReward(const AchieveData& data,
                                const std::function<void(const AchieveData*, bool)>& callback) {
    const DataManager* dm = DataManager::instance();
    const int count = dm->GetAchieveItemCount(data.Type);
    if (data.Level + 1 < count)
        callback(dm->GetAchieveItem(data.Type, data.Level + 1), false);
    else
        callback(dm->GetAchieveItem(data.Type, count), true);
    if (onEnableRefresh) onEnableRefresh();
}
