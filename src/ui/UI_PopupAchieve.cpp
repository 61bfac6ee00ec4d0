/*
 * Links the achievement list to the count behind the HUD badge. Building and showing the popup are
 * passed on to the row list, while the count is read from tables and saved records, so it needs no
 * rows.
 */
#include "ui/UI_PopupAchieve.h"

#include "data/DataManager.h"
#include "save/GameConfig.h"
#include "ui/UIManager.h"
#include "ui/UI_ScrollAchieve.h"

void UI_PopupAchieve::Init() {
    if (ScrollContents) ScrollContents->SetItem();
}

// The claimable count comes from the tables and the saved records, not from the rows.
void UI_PopupAchieve::ShowToolTip() { UIManager::instance()->SetAchieveEnableRefresh(); }

void UI_PopupAchieve::RefreshBadge() {
    if (onEnableCount) onEnableCount(GetEnableCount());
}

void UI_PopupAchieve::OnEnable() {
    if (ScrollContents) ScrollContents->RefreshItem();
}

void UI_PopupAchieve::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}

int UI_PopupAchieve::GetEnableCount() {
    const GameConfig* config = GameConfig::instance();
    int count = 0;
    for (const auto& [type, rows] : DataManager::instance()->AchieveList) {
        const int kind = static_cast<int>(type);
        const int level = config->GetAchieveItemLevel(kind);
        const int last = static_cast<int>(rows.size());
        // Levels count from 1 and the last one has nothing to claim. With 5 rows, levels 1 to 4
        // are checked, and level 1 reads its goal from rows[0].
        if (level < 1 || level >= last) continue;
        if (config->GetAchieveItemRecord(kind) >= rows[static_cast<size_t>(level - 1)].Amount) ++count;
    }
    return count;
}
