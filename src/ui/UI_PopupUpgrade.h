// The upgrade popup (its list of upgrade kinds comes with the upgrade rows).
#pragma once

#include "ui/UI_Popup.h"

class UI_PopupUpgrade : public UI_Popup {
public:
    // Builds the list once and counts the affordable upgrades.
    void Init() override;
    // Publishes the affordable count to the HUD badge.
    void ShowToolTip() override;
    void OnClose() override;
};
