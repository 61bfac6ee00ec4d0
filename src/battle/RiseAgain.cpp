/*
 * Ends a finished run and starts the next one, and lifts the start levels of the run in play once
 * better ones are owned. Rise first passes its conditions and the backup, and only then shows the
 * loading screen, begins the load, holds the field, applies the rise and reinitialises the game,
 * in that order. ApplyStartLevels does nothing while a load is being applied.
 */
#include "battle/RiseAgain.h"

#include <algorithm>

#include "battle/GameManager.h"
#include "battle/FieldView.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "save/GameConfig.h"
#include "save/SaveBackup.h"
#include "save/ShadowMarks.h"

namespace RiseAgain {

bool Available() {
    GameManager* gm = GameManager::IsInstance() ? GameManager::instance() : nullptr;
    return ShadowMarks::instance()->TopBeaten() && !GameConfig::instance()->IsApplyingLoad() && gm &&
           gm->IsGameStarted();
}

int MarksOnOffer() { return GameConfig::instance()->RiseMarksOnOffer(); }

bool Rise(std::string* error) {
    // Logs the reason, copies it out when the caller passed a string, and yields the false that
    // Rise returns.
    auto refuse = [error](const std::string& why) {
        engine::Log::Warning("RiseAgain: no rise: " + why);
        if (error) *error = why;
        return false;
    };
    if (!Available()) return refuse("the run has not beaten the highest boss, or play is not running");
    GameConfig* config = GameConfig::instance();
    // Without the copy of the run there is no way back: nothing is replaced.
    if (!SaveBackup::Keep(config->GetGameData(), "the progress before the rise"))
        return refuse("the progress could not be backed up");
    FieldView::Current()->ShowLoadingUI(true);
    // As a load: nothing of the old field may save over the new run until the rebuild takes it.
    config->BeginLoad();
    GameManager::instance()->HoldForLoad();
    config->ApplyRise();
    GameManager::instance()->ReInitGame();
    return true;
}

void ApplyStartLevels() {
    if (!GameManager::IsInstance() || GameConfig::instance()->IsApplyingLoad()) return;
    GameConfig* config = GameConfig::instance();
    GameManager* gm = GameManager::instance();
    ShadowMarks* marks = ShadowMarks::instance();
    auto raise = [&](UpgradeDef kind, int level, void (GameManager::*set)(int)) {
        const int rows = DataManager::instance()->GetUpgradeItemCount(kind);
        // The level is capped at the number of upgrade rows: a start level of 12 with 10 rows
        // becomes 10. A count of 0 leaves it as it is.
        if (rows > 0) level = std::min(level, rows);
        // Only ever raises: a run that already reached level 8 keeps it when the start level is 5.
        if (config->GetUpgradeItemLevel(static_cast<int>(kind)) >= level) return;
        config->SaveUpgradeLevel(static_cast<int>(kind), level);
        (gm->*set)(level);
    };
    raise(UpgradeDef::NinjaPopulationMaxUpgrade, marks->StartFieldLevel(), &GameManager::SetNinjaMaxCount);
    raise(UpgradeDef::NinjaSeedUpgrade, marks->StartSeedLevel(), &GameManager::SetSeedLv);
}

}  // namespace RiseAgain
