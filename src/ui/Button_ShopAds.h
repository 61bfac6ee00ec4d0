// A HUD ad button: bound to one shop record by its Idx, it asks for a confirmation, plays the
// video, pays the record's amount and then counts the record's cool-down down on its label.
#pragma once

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/widgets/UIButton.h"
#include "engine/widgets/UIText.h"

class Button_ShopAds : public engine::Component {
public:
    int ShopItemCode = 0;  // Idx of its shop record (a scene value)
    int LocaCode = 0;      // word of its confirmation question (a scene value)
    engine::Handle<engine::Text> cooltime;      // countdown, "600s"; empty when ready
    engine::Handle<engine::Text> RewardAmount;  // the record's Amount
    engine::Handle<engine::Button> button;
    const ShopData* ShopInfo = nullptr;  // none until SetInit finds the record
    bool enable = false;
    float coolTimesecond = 0;

    // Label empty.
    void Awake() override;
    // Finds the record, shows its amount and resumes a cool-down still running. A second call
    // while a countdown runs replaces that countdown (one per button).
    void SetInit();
    // The button: a video item asks first, any other is bought at once.
    void OnBuyItem();
    // Pays, grants, starts the cool-down and shows the reward notice.
    void BuyItem();
    // Counts `coolTime` seconds down on the label; the button is disabled meanwhile.
    void StartCoolTime(int coolTime);
    // Back from the background: a running countdown jumps to the wall-clock value.
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine CoolTimeRoutine();
    engine::RoutineHandle coolTimeRoutine;
    bool initialised = false;
    bool missingLogged = false;
};
