// What an editor would author for the enemies: the minion and boss templates the enemy table names,
// the thief, their clips, and the HP bar.
#pragma once

#include <string>

namespace content {

// The thief of GameManager::Theif.
inline constexpr const char* kThiefTemplatePath = "Prefabs/Enemy/Thief";
// Enemy templates of family n ("Prefabs/Enemy/Enemy_07", "Prefabs/Enemy/Boss_07").
std::string MinionTemplatePath(int family);
std::string BossTemplatePath(int family);
inline constexpr int kEnemyFamilyCount = 20;

// Registers the enemy clips and templates. Safe to call again.
void RegisterEnemyContent();

}  // namespace content
