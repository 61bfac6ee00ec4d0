// The enemies on the field and the wave state: a level's minions come at most five at a time, each
// death brings the next one until the wave is used up, the last death starts boss mode, and a boss
// kill raises and saves the enemy level. It also picks the ninjas' target, the weakest enemy of the
// front column.
#pragma once

#include <optional>
#include <vector>

#include "core/Singleton.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"

class Enemy;

class EnemyManager : public Singleton<EnemyManager> {
public:
    // Minions on the field at once.
    static constexpr int kMaxMinionsOnField = 5;
    // The front column: the first enemy's x, searched from beyond the field.
    static constexpr float kFrontSearchStart = 100.0f;
    // Kills of a wave that bring the skill tutorials (levels 2 and 3).
    static constexpr int kTutorialKillCount = 15;

    // ---- state ----
    int currentEnemyLevel = 1;
    std::optional<EnemyDataGroup> currentEnemyInfo;
    int remainMinionCount = 0;
    std::vector<engine::Handle<engine::GameObject>> enemyList;
    bool bossMode = false;
    int enemyIdx = 1;
    engine::Handle<engine::GameObject> focusTarget;
    int dieCount = 0;
    bool isThief = false;
    bool damageLock = false;

    int GetEnemyLevel() const { return currentEnemyLevel; }
    bool BossMode() const { return bossMode; }
    bool IsThiefNow() const { return isThief; }
    bool IsDamageLock() const { return damageLock; }
    void SetDamageLock(bool value) { damageLock = value; }

    // Clears the field and starts the saved level's wave.
    void Init();
    // The start of a wave of the current level.
    void SetEnemyInit();
    // A minion (mode 0) or the boss (otherwise) of the current level comes out.
    engine::GameObject* CreateEnemy(int mode);
    // An enemy died: the next minion, boss mode, or the next level.
    void EnemyDie(engine::GameObject* enemy);
    // The lowest-HP enemy of the front column, or none; it becomes the focus target.
    engine::GameObject* GetMinHPEnemyPos();
    void ResetFocusTarget() { focusTarget.reset(); }
    // Shows or hides every enemy with its HP bar.
    void Show(bool enable);
    // The boss of the current level comes out.
    void CreateBoss();
    // Time ran out: every enemy goes, nothing is paid, and the level's wave starts again.
    void BossModeFail();
    // A thief comes out.
    void CreateThief();

    // The enemies on the field, in creation order (none left out).
    std::vector<Enemy*> Enemies() const;

private:
    // Clones the template at path under the field object at the next enemy cell.
    engine::GameObject* Spawn(const engine::Template* original, const std::string& what, const EnemyData& record);
};
