// The achievement popup (its list of achievement kinds comes with the achievement rows).
#pragma once

#include "ui/UI_Popup.h"

class UI_PopupAchieve : public UI_Popup {
public:
    // Builds the list once.
    void Init() override;
    // Publishes the claimable count to the HUD badge.
    void ShowToolTip() override;
    void OnClose() override;
};
