// What an editor would author for the popups and the overlay pieces around them: the ten popup
// frames, the boss banner, the skill-target marker, the tutorial arrows 2 to 6, the reward notice
// and the enemy HP-bar template. Each builder sets the UIManager fields of what it builds.
#pragma once

#include "engine/core/GameObject.h"

class UIManager;

namespace content {

// Template of the enemy HP bar (a small slider), cloned by the HUD's pool.
inline constexpr const char* kHPBarTemplatePath = "Prefabs/UI/HPUI";

// Template of one upgrade row, cloned by the upgrade list.
inline constexpr const char* kUpgradeRowTemplatePath = "Prefabs/UI/ItemUpgrade";
inline constexpr float kUpgradeRowWidth = 900;
inline constexpr float kUpgradeRowHeight = 180;

// Registers the HP-bar template and sets UIManager::HPUI.
void BuildHPBar(UIManager* ui);
// Below the HUD: the marker over the focus skill's target.
void BuildSkillTarget(engine::Transform* canvas, UIManager* ui);
// The boss banner across the top of the field.
void BuildBossBanner(engine::Transform* canvas, UIManager* ui);
// Tutorial arrows 2 (upgrade button) and 3 to 6 (the skill row).
void BuildTutorialArrows(engine::Transform* canvas, UIManager* ui);
// The ten popups, each over a full-screen blocker; above everything but alerts and loading.
void BuildPopups(engine::Transform* canvas, UIManager* ui);
// The notice of what a rewarded video paid.
void BuildAdsReward(engine::Transform* canvas, UIManager* ui);

}  // namespace content
