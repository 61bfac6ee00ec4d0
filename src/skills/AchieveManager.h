// The one entry point through which the game reports achievement events (kills, fusions, skill
// uses, gains and payments). Each report becomes its kind's progress record in the save store;
// the kind's level-1 table row decides whether reports add up or keep the highest value.
#pragma once

#include "core/Singleton.h"
#include "data/GameData.h"

class AchieveManager : public Singleton<AchieveManager> {
public:
    AchieveManager() = default;

    // Nothing to set up: the manager keeps no state but the warnings it gave.
    void Init() {}
    // Records one event. Threshold kinds (boss kill, unlocked ninja) take targetID as the value and
    // answer true only when it raised the record; counting kinds add amount and answer false.
    bool UpdateAchieveRecord(int type, int targetID, int amount);
    bool UpdateAchieveRecord(AchieveDef type, int targetID, int amount) {
        return UpdateAchieveRecord(static_cast<int>(type), targetID, amount);
    }
    // The highest ninja level made when type is UnlockNinja; 0 for every other type.
    int GetAchieveRecord(int type) const;

private:
    // The kinds whose missing table rows were reported (once per kind and manager).
    bool warnedMissingKind[11] = {};
};
