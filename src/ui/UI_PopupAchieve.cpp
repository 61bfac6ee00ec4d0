#include "ui/UI_PopupAchieve.h"

#include "ui/UIManager.h"

void UI_PopupAchieve::Init() {}

void UI_PopupAchieve::ShowToolTip() {}

void UI_PopupAchieve::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}
