#include "ui/UI_PopupUpgrade.h"

#include "ui/UIManager.h"

void UI_PopupUpgrade::Init() {}

void UI_PopupUpgrade::ShowToolTip() {}

void UI_PopupUpgrade::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}
