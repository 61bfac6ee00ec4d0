// What an editor would author for the enemies: the minion and boss templates the enemy table names,
// the thief, their clips, and the HP bar.
#pragma once

#include <string>
#include <vector>

namespace content {

// The thief of GameManager::Theif.
inline constexpr const char* kThiefTemplatePath = "Prefabs/Enemy/Thief";
inline constexpr int kEnemyFamilyCount = 20;
// A family owns twelve enemy levels in a row (its names in the enemy table): family 1 levels 1-12.
inline constexpr int kEnemyLevelsPerFamily = 12;
// Enemy templates of look `variant` of family n: variant 0 is "Prefabs/Enemy/Enemy_07", variant 1
// "Prefabs/Enemy/Enemy_07b" ... (bosses "Prefabs/Enemy/Boss_07", "Prefabs/Enemy/Boss_07b" ...).
std::string MinionTemplatePath(int family, int variant = 0);
std::string BossTemplatePath(int family, int variant = 0);
// How many minion (boss) looks family n has.
int MinionLookCount(int family);
int BossLookCount(int family);
// Every minion and boss template registered, in family order.
std::vector<std::string> EnemyTemplatePaths();
// The template the shipped enemy table gives enemy level lv (from 1) for its minions or its boss:
// the look schedule, new looks every level or two at first and every few levels later on.
std::string ScheduledTemplatePath(int lv, bool boss);
// The picture a minion or boss template shows ("Prefabs/Enemy/Boss_07b" -> "art/enemy/boss_07b.svg").
std::string EnemyPicturePath(const std::string& templatePath);

// Registers the enemy clips and templates. Safe to call again.
void RegisterEnemyContent();

}  // namespace content
