/*
 * Passes each report to PlayStats first, whatever its kind, and then keeps a progress record for
 * the kinds listed in the switch. The level-1 row supplies the RecordType handed to the save
 * store, so a kind without that row is counted in PlayStats only.
 */
#include "skills/AchieveManager.h"

#include <string>

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "save/GameConfig.h"
#include "save/PlayStats.h"

bool AchieveManager::UpdateAchieveRecord(int type, int targetID, int amount) {
    PlayStats::Report(type, targetID, amount);
    const auto kind = static_cast<AchieveDef>(type);
    switch (kind) {
        case AchieveDef::EnemyBossKill:
        case AchieveDef::UnlockNinja:
        case AchieveDef::EnemyKillAll:
        case AchieveDef::FocusUse:
        case AchieveDef::RageUse:
        case AchieveDef::AccUse:
        case AchieveDef::GetGold:
        case AchieveDef::GetDiamond:
        case AchieveDef::UseGold:
        case AchieveDef::UseDiamond:
            break;
        default:
            // The seed-boost skill reports kind 0: there is no such achievement, nothing to do.
            return false;
    }
    const AchieveData* first = DataManager::instance()->GetAchieveItem(kind, 1);
    if (!first) {
        // Logged once per kind: a table without the kind would otherwise log on every kill.
        if (!warnedMissingKind[type]) {
            warnedMissingKind[type] = true;
            engine::Log::Warning("AchieveManager: Table_Acheive.csv has no rows of kind " + std::to_string(type) +
                                 "; its reports are not recorded (add its level rows to the table)");
        }
        return false;
    }
    GameConfig* config = GameConfig::instance();
    if (kind == AchieveDef::EnemyBossKill || kind == AchieveDef::UnlockNinja) {
        // With a record of 5, a targetID of 3 or 5 changes nothing and returns false, while 6 is
        // saved and returns true. Testing before saving is what lets the caller tell a new best
        // from a repeat.
        if (config->GetAchieveItemRecord(type) >= targetID) return false;
        config->SaveAchieveRecord(type, first->RecordType, targetID);
        return true;
    }
    // targetID plays no part in a counting kind's record; it reaches PlayStats only.
    config->SaveAchieveRecord(type, first->RecordType, amount);
    return false;
}

int AchieveManager::GetAchieveRecord(int type) const {
    if (static_cast<AchieveDef>(type) != AchieveDef::UnlockNinja) return 0;
    return GameConfig::instance()->GetAchieveItemRecord(type);
}
