// The boss banner of the HUD: the band, the warning while the countdown runs, the seconds left,
// and the result sign for 2 s at the end. A component on the HUD's object (UIManager::Banner).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/widgets/UIText.h"

class BossBanner : public engine::Component {
public:
    // ---- scene objects (set by the scene builder) ----
    engine::Handle<engine::GameObject> BossMode;
    engine::Handle<engine::GameObject> BossModeAlaram;
    engine::Handle<engine::Text> BossModeTimer;
    engine::Handle<engine::GameObject> BossModeSuccess;
    engine::Handle<engine::GameObject> BossModeFail;

    // Banner and warning up, results down, the countdown shows `time`.
    void StartBossMode(int time);
    void SetBossModeTimer(int time);
    // The result sign for 2 s, then the banner goes.
    void EndBossMode(bool success);
    engine::Routine HideBossMode(bool success);
    // The banner hidden (a HUD reset).
    void Hide();

private:
    engine::RoutineHandle hideBossModeRoutine;
};
