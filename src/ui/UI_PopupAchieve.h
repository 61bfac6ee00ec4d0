// The achievement popup: the list of achievement kinds, re-read from the saved records each time
// it is shown, and the count of claimable kinds behind the HUD badge.
#pragma once

#include <functional>

#include "engine/widgets/UIText.h"
#include "ui/UI_Popup.h"

class UI_ScrollAchieve;

class UI_PopupAchieve : public UI_Popup {
public:
    engine::Handle<UI_ScrollAchieve> ScrollContents;
    // Shows a count on the HUD badge (the HUD's SetAchieveEnableCount).
    std::function<void(int)> onEnableCount;

    // Builds the list once.
    void Init() override;
    // Publishes the claimable count to the HUD badge.
    void ShowToolTip() override;
    // Recounts the claimable kinds and publishes the count (after every record save and claim).
    void RefreshBadge();
    // Shown: every row re-reads its kind.
    void OnEnable() override;
    void OnClose() override;
    // Every row's goal text.
    void Relabel() override { OnEnable(); }
    // Kinds below their last level whose record has reached the goal of their saved level,
    // counted from the tables and the save store (not from the rows).
    static int GetEnableCount();
};
