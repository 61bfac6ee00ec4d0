// What an editor would author for the HUD's controls: the option button in the top bar, the row of
// menu buttons (upgrade, shop, book, achievement) with their badges, the row of the four skill
// buttons, and the ad-button strip. Each builder sets the UIManager fields of what it builds.
#pragma once

#include "engine/core/GameObject.h"

class UIManager;

namespace content {

// Both rows sit between the seed store and the field, skills below the menus (reference pixels
// from the bottom of the screen, centres of the rows); the seed store stands on the ad strip.
inline constexpr float kHudSkillRowY = 520;
inline constexpr float kHudMenuRowY = 670;
inline constexpr float kHudButtonSize = 130;
// The boss banner's band across the top of the field, under the stage line (from the top of the
// screen); the fusion line stands there while no boss fight runs.
inline constexpr float kBossBannerTop = 226;
inline constexpr float kBossBannerHeight = 200;
// Centres of the row slots, from the screen's centre line. The skill row leaves its middle to the
// create button's arrow: three skills left of it, the seed boost and the ad strip right of it.
inline constexpr float kHudSkillX[4] = {-395, -255, -115, 115};
inline constexpr float kHudAdsStripX = 325;
inline constexpr float kHudMenuX[4] = {-390, -130, 130, 390};

// The option button at the right end of the top bar.
void BuildOptionButton(engine::Transform* topBar, UIManager* ui);
// The menu row, the skill row and the ad strip.
void BuildHudButtons(engine::Transform* canvas, UIManager* ui);

}  // namespace content
