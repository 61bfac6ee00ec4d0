/*
 * Switches the boss banner's parts as a fight starts, counts down and ends. The seconds come from
 * outside through SetBossModeTimer; the one timed step is HideBossMode, whose routine both
 * StartBossMode and EndBossMode stop first, so an old result cannot hide a newer banner.
 */
#include "ui/BossBanner.h"

#include <string>

#include "ui/UIManagerDetail.h"

using namespace uimanager_detail;

void BossBanner::StartBossMode(int time) {
    // The last boss's result routine would hide this banner when its 2 s are up.
    if (hideBossModeRoutine) StopRoutine(hideBossModeRoutine);
    Show(BossMode, true);
    Show(BossModeAlaram, true);
    Show(BossModeSuccess, false);
    Show(BossModeFail, false);
    SetLabel(BossModeTimer, std::to_string(time));
}

void BossBanner::SetBossModeTimer(int time) { SetLabel(BossModeTimer, std::to_string(time)); }

void BossBanner::EndBossMode(bool success) {
    // A repeated result starts its 2 s afresh.
    if (hideBossModeRoutine) StopRoutine(hideBossModeRoutine);
    hideBossModeRoutine = StartRoutine(HideBossMode(success));
}

engine::Routine BossBanner::HideBossMode(bool success) {
    SetLabel(BossModeTimer, "");
    Show(BossModeAlaram, false);
    Show(BossModeSuccess, success);
    Show(BossModeFail, !success);
    co_await engine::WaitSeconds(2.0f);
    Show(BossMode, false);
}

void BossBanner::Hide() { Show(BossMode, false); }
