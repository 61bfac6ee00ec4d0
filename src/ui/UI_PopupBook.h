// The book popup (its ninja and enemy lists come with the book entries) and the popup that
// announces a ninja level reached for the first time.
#pragma once

#include "engine/core/Routine.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UIText.h"
#include "ui/UI_Popup.h"

class UI_ScrollBook;

class UI_PopupBook : public UI_Popup {
public:
    engine::Handle<UI_ScrollBook> ScrollContents;
    engine::Vector3 InitPos;  // the list's local position when the popup first became active
    engine::Handle<engine::Image> TabNinja;  // tab controls, lit when selected
    engine::Handle<engine::Image> TabEnemy;

    // Builds the two lists once.
    void Init() override;
    // First activation: remembers where the list starts.
    void OnEnable() override;
    // After the popup is shown: the list back to its top, the ninja tab, refreshed.
    void Open();
    void OnTabNinja();
    void OnTabEnemy();
    // Refreshes every entry of both tabs.
    void RefreshItem();
    void OnClose() override;
    // Every entry's name.
    void Relabel() override { RefreshItem(); }

private:
    void LightTab(bool ninja);
    bool initPosTaken = false;
};

// Shows the new level's picture and name, counts down 3 s and pays one diamond when it closes.
class UI_PopupNewNinja : public UI_Popup {
public:
    static constexpr int kCloseWaitSeconds = 3;
    static constexpr int kDiamondReward = 1;

    engine::Handle<engine::Text> DiaCount;
    engine::Handle<engine::Text> NinjaName;
    engine::Handle<engine::GameObject> NinjaBase;  // holds the picture of the ninja
    engine::Handle<engine::Text> NinjaLevel;
    engine::Handle<engine::Text> Timer;

    void Init() override {}
    // Fills the popup for ninja level `ninja` and starts the countdown.
    void SetNinjaInfo(int ninja);
    // Countdown end, close control and back key: one diamond, then the popup closes.
    void OnClose() override;
    // 3, 2, 1, 0 a second apart, then OnClose.
    engine::Routine CloseWait();

private:
    void ClearNinjaBase();
    engine::RoutineHandle closeWaitRoutine;
};
