// What an editor would author for effects, sound and sprites: the seven effect templates and their
// clips, the picture lists of the sprite manager and the manager objects of the game scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "presentation/EffectManager.h"

namespace content {

// Template path of each effect kind, in kind order ("Prefabs/Effect/Effect_Pak" ...).
extern const char* const kEffectTemplatePaths[EffectManager::kEffectTypeCount];

// Seed levels the upgrade table sells, and the ninja and enemy levels of the tables: the lengths
// of the sprite manager's lists.
inline constexpr int kSeedLevelCount = 25;
inline constexpr int kNinjaLevelCount = 30;
inline constexpr int kEnemyLevelCount = 240;

// Registers the effect clips and templates. Safe to call again.
void RegisterPresentationContent();

// The effect kinds with their templates, as the game scene configures its EffectManager.
std::vector<EffectManager::EffectInfo> EffectTemplateList();
// Picture paths of the sprite manager, entry by entry.
std::vector<std::string> SeedPicturePaths();
std::vector<std::string> NinjaPicturePaths();
std::vector<std::string> EnemyPicturePaths();

// The managers' objects of the game scene, configured (the sound one renders the sound bank on
// first use). Each is a root object named after its manager.
engine::GameObject* BuildEffectManager();
engine::GameObject* BuildSoundManager();
engine::GameObject* BuildSpriteManager();

}  // namespace content
