#include "ui/UI_PopupAchieve.h"

#include "ui/UIManager.h"

void UI_PopupAchieve::Init() {}

// The claimable count comes from the tables and the saved records, not from the rows.
void UI_PopupAchieve::ShowToolTip() { UIManager::instance()->SetAchieveEnableRefresh(); }

void UI_PopupAchieve::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}
