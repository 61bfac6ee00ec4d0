/*
 * Runs the wave cycle of a level. Init loads the saved level and SetEnemyInit puts out the first
 * minions; from then on, deaths reported through EnemyDie bring the next minion, boss mode or the
 * next level, which leads back to SetEnemyInit. Enemies enter through Spawn, which uses enemyIdx
 * as both field cell and enemy ID, so the cell can be given back by that ID. While
 * currentEnemyInfo is empty, the creating methods do nothing.
 */
#include "battle/EnemyManager.h"

#include <algorithm>
#include <string>

#include "battle/Enemy.h"
#include "battle/FieldView.h"
#include "battle/GameHooks.h"
#include "battle/GameManager.h"
#include "battle/RespawnArea.h"
#include "battle/TutorialStep.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "presentation/SoundManager.h"
#include "save/GameConfig.h"
#include "skills/AchieveManager.h"
#include "save/ShadowMarks.h"

namespace {

constexpr const char* kFieldObject = "PlayObject";

Enemy* EnemyOf(engine::GameObject* go) { return go ? go->GetComponent<Enemy>() : nullptr; }

}  // namespace

// Returns a separate list without handles whose object is gone, so callers can change enemyList
// afterwards.
std::vector<Enemy*> EnemyManager::Enemies() const {
    std::vector<Enemy*> out;
    for (const auto& h : enemyList)
        if (Enemy* e = EnemyOf(h.get())) out.push_back(e);
    return out;
}

void EnemyManager::Init() {
    for (auto& h : enemyList)
        if (engine::GameObject* go = h.get()) engine::GameObject::Destroy(go);
    enemyList.clear();
    focusTarget.reset();
    isThief = false;
    enemyIdx = 1;
    dieCount = 0;
    damageLock = false;
    currentEnemyLevel = GameConfig::instance()->GetEnemyLevel();
    SetEnemyInit();
}

void EnemyManager::SetEnemyInit() {
    bossMode = false;
    dieCount = 0;
    const EnemyDataGroup* group = DataManager::instance()->EnemyList.Find(currentEnemyLevel);
    if (!group || !group->DataMinions || !group->DataBoss) {
        currentEnemyInfo.reset();
        remainMinionCount = 0;
        engine::Log::Error("EnemyManager: enemy level " + std::to_string(currentEnemyLevel) +
                           " has no minion and boss rows in Table_Enemy; no enemies come");
        return;
    }
    // Once set, currentEnemyInfo has both rows, so other methods dereference them without a check.
    currentEnemyInfo = *group;
    const int count = ShadowMarks::instance()->WaveSize(std::max(group->DataMinions->CreateCount, 0));
    const int n = std::min(count, kMaxMinionsOnField);
    // A wave of 12 puts out 5 and keeps 7 waiting; a wave of 3 keeps 0.
    remainMinionCount = std::max(count - n, 0);
    for (int i = 0; i < n; ++i) CreateEnemy(0);
}

engine::GameObject* EnemyManager::Spawn(const engine::Template* original, const std::string& what,
                                        const EnemyData& record) {
    engine::GameObject* field = engine::GameObject::Find(kFieldObject);
    engine::GameObject* go = engine::Instantiate(original, field ? field->transform() : nullptr);
    // The position must be set before Init, which places the HP bar from it.
    go->transform()->SetPosition(RespawnArea::instance()->GetEnemyCreatePos(enemyIdx));
    go->transform()->SetLocalScale(original->Prototype()->transform()->localScale());
    Enemy* enemy = EnemyOf(go);
    if (!enemy) {
        engine::Log::Error("EnemyManager: " + what + " template '" + original->path() + "' has no Enemy component");
        // enemyIdx is not raised on this path, so its cell is released for the next spawn to ask
        // for again.
        RespawnArea::instance()->RemoveEnemy(enemyIdx);
        engine::GameObject::Destroy(go);
        return nullptr;
    }
    enemy->Init(enemyIdx, record);
    enemy->Show();
    enemyList.emplace_back(go);
    enemyIdx += 1;
    return go;
}

engine::GameObject* EnemyManager::CreateEnemy(int mode) {
    if (!currentEnemyInfo) return nullptr;
    const EnemyData& row = mode != 0 ? *currentEnemyInfo->DataBoss : *currentEnemyInfo->DataMinions;
    const engine::Template* original = engine::Resources::Exists(row.Prefab) ? engine::Resources::Load(row.Prefab) : nullptr;
    if (!original) {
        engine::Log::Error("Table_Enemy level " + std::to_string(row.Level) + ": Prefab '" + row.Prefab +
                           "' names no enemy template; that enemy does not come");
        return nullptr;
    }
    return Spawn(original, mode != 0 ? "boss" : "minion", row);
}

void EnemyManager::CreateBoss() { CreateEnemy(1); }

void EnemyManager::CreateThief() {
    if (!currentEnemyInfo) return;
    const engine::Template* original = GameManager::instance()->GetScene().Theif;
    if (!original) {
        engine::Log::Error("EnemyManager: the scene sets no thief template; no thief comes");
        return;
    }
    // Set only when the spawn worked; otherwise it would hold boss mode back with no thief there
    // to clear it.
    if (Spawn(original, "thief", Thief::MakeRecord(*currentEnemyInfo->DataMinions))) isThief = true;
}

void EnemyManager::EnemyDie(engine::GameObject* enemy) {
    dieCount += 1;
    Enemy* e = EnemyOf(enemy);
    const int id = e ? e->GetID() : 0;
    // Must come before the new target is chosen and before the empty tests below, or the dead
    // enemy would still count.
    std::erase_if(enemyList, [enemy](const engine::Handle<engine::GameObject>& h) { return !h || h.get() == enemy; });
    RespawnArea::instance()->RemoveEnemy(id);
    if (focusTarget.get() == enemy) {
        // The dying enemy is listed no more: the new target is among the others. Every throw
        // picks a target, so the marker moves on only while the focus skill has it on show.
        engine::GameObject* next = GetMinHPEnemyPos();
        FieldView* ui = FieldView::Current();
        if (ui->IsSkillTargetShown()) ui->SetSkillTarget(next);
    }
    // Cleared before the boss test, so a thief that dies last can itself start boss mode.
    if (enemy && enemy->GetComponent<Thief>()) isThief = false;

    GameManager* gm = GameManager::instance();
    FieldView* ui = FieldView::Current();
    GameConfig* config = GameConfig::instance();
    if (bossMode) {
        // True on the first kill of this level's boss: the analytics event below goes once per level.
        const bool raised =
            AchieveManager::instance()->UpdateAchieveRecord(AchieveDef::EnemyBossKill, currentEnemyLevel, 1);
        const int killedLevel = currentEnemyLevel;
        // While others are still on the field the level does not change, since SetEnemyInit would
        // put a new wave beside them.
        if (!enemyList.empty()) return;
        if (DataManager::instance()->EnemyList.Find(currentEnemyLevel + 1)) {
            // The level rises only when the table has a next one; after the last boss the same
            // level's wave starts again.
            currentEnemyLevel += 1;
            config->SaveEnemyLevel(currentEnemyLevel);
        } else {
            // The last level's boss: from now on the run may rise again.
            ShadowMarks::instance()->NoteTopBossBeaten();
        }
        SetEnemyInit();
        gm->EndBossMode(true);
        SoundManager::instance()->StopBGSND_Boss();
        // The level is already raised here, so above 3 means the boss of level 3 or a later one
        // has fallen.
        if (currentEnemyLevel > 3 && gm->GetSeedCount() == 0 && gm->GetNinjaCount() == 1 &&
            config->GetTutorialState(TutorialStep::StuffAcc) == 0)
            ui->ShowTutorialArrow(TutorialStep::StuffAcc, true);
        if (raised) GameHooks::BossKilled(killedLevel);
        return;
    }
    AchieveManager::instance()->UpdateAchieveRecord(AchieveDef::EnemyKillAll, 0, 1);
    if (remainMinionCount >= 1) {
        CreateEnemy(0);
        remainMinionCount -= 1;
    } else if (!isThief && enemyList.empty() && currentEnemyInfo) {
        // Reached with no minion waiting, no thief and an empty field: of the last 5 minions, the
        // first four deaths bring nothing and the fifth starts boss mode.
        bossMode = true;
        gm->StartBossMode(currentEnemyInfo->DataBoss->bossTime);
        SoundManager::instance()->PlayBGSND_Boss();
    }
    // Tested for equality, so the arrows come up at one kill of the wave and not at each later
    // one.
    if (dieCount == kTutorialKillCount) {
        if (currentEnemyLevel == 2 && config->GetTutorialState(TutorialStep::Acc) == 0)
            ui->ShowTutorialArrow(TutorialStep::Acc, true);
        if (currentEnemyLevel == 3 && config->GetTutorialState(TutorialStep::Fury) == 0)
            ui->ShowTutorialArrow(TutorialStep::Fury, true);
    }
}

// Works in two passes: first the x of the foremost enemy (lowest, or highest when mirrored), then
// the lowest HP within one column width of it. With enemies at x 3, 4 and 6 and a width of 2, the
// column ends before 5, so only the first two compete. Equal HP keeps the one created earlier.
engine::GameObject* EnemyManager::GetMinHPEnemyPos() {
    focusTarget.reset();
    const bool mirrored = GameManager::instance()->GetScreenMode() == -1;
    const std::vector<Enemy*> enemies = Enemies();
    float front = mirrored ? -kFrontSearchStart : kFrontSearchStart;
    for (Enemy* e : enemies) {
        const float x = e->transform()->position().x;
        if (mirrored ? x > front : x < front) front = x;
    }
    const float width = RespawnArea::instance()->GetEnemyWidthX();
    Enemy* choice = nullptr;
    for (Enemy* e : enemies) {
        const float x = e->transform()->position().x;
        const bool inFront = mirrored ? x > front - width : x < front + width;
        if (!inFront) continue;
        if (!choice || choice->GetHP() <= 0 || e->GetHP() < choice->GetHP()) choice = e;
    }
    if (!choice) return nullptr;
    focusTarget = choice->gameObject();
    return choice->gameObject();
}

void EnemyManager::Show(bool enable) {
    for (Enemy* e : Enemies()) e->SetActive(enable);
}

// Goes around EnemyDie, so no kill is counted and the level stays; the cells EnemyDie would free
// are freed here. The list is emptied before SetEnemyInit adds the new wave to it.
void EnemyManager::BossModeFail() {
    SoundManager::instance()->StopBGSND_Boss();
    for (Enemy* e : Enemies()) {
        RespawnArea::instance()->RemoveEnemy(e->GetID());
        e->Destroy();
    }
    enemyList.clear();
    focusTarget.reset();
    SetEnemyInit();
}
