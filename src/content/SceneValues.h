// Values the game scene gives its components, each named once here.
#pragma once

#include <array>

namespace content::scene {

// Scene indices.
constexpr int kStartupScene = 0;
constexpr int kGameScene = 1;

// GameManager.
constexpr int kSeedCreateTime = 10;       // seconds of generator time per seed
constexpr int kDefaultSeedCount = 5;      // seed store capacity when saved data are applied
constexpr int kStartTheifBossLevel = 3;   // thieves from this enemy level on
constexpr int kBossBonusTime = 15;        // seconds the boss video bonus adds
constexpr std::array<int, 2> kThiefTime = {120, 300};  // the last wait repeats

// ---- Field layout (RespawnArea) and shurikens ----
// World units; the camera shows x in [-5.4, 5.4] and y in [-9.6, 9.6]. Both areas sit between the
// top bar and the seed store, the ninjas left of the enemies (the rotation mirrors them about x = 0).
// Lattice spacing of the ninja area stays above the fusion distance, so new ninjas never land on
// one another; the enemy area leaves each half more than the boss jump's margins (1.5 in y, 1 in x).
// kFieldLift raises both areas (and the background) above the HUD's two button rows; the boss and
// its HP bar stay below the boss banner.
constexpr float kFieldLift = 2.9f;
constexpr float kNinjaMinX = -4.5f;
constexpr float kNinjaMaxX = -1.1f;
constexpr float kNinjaMinY = -4.9f + kFieldLift;
constexpr float kNinjaMaxY = 0.9f + kFieldLift;
constexpr int kNinjaXGridCount = 4;   // 5 columns
constexpr int kNinjaYGridCount = 5;   // 6 rows: 30 cells, more than the largest population
constexpr float kEnemyMinX = 1.2f;
constexpr float kEnemyMaxX = 4.2f;
constexpr float kEnemyMinY = -4.5f + kFieldLift;
constexpr float kEnemyMaxY = 0.7f + kFieldLift;
constexpr int kEnemyXGridCount = 2;   // 3 columns
constexpr int kEnemyYGridCount = 3;   // 4 rows: 12 cells for at most 5 minions, a boss and a thief
// Object layer of the shurikens: they make no contacts with each other.
constexpr int kWeaponLayer = 8;

// The ad banner's strip across the bottom of the screen (reference pixels): the HUD and the
// popups stand above it, so that a shown banner hides none of them.
constexpr float kAdStripHeight = 140;

// Camera: 19.2 world units tall, 100 reference pixels a unit.
constexpr float kOrthographicSize = 9.6f;

// Palette.
constexpr unsigned kGold = 0xF2C14E;
constexpr unsigned kDiamond = 0x4FC3F7;
constexpr unsigned kDanger = 0xE53935;
constexpr unsigned kOutline = 0x1E1B2E;
constexpr unsigned kPanel = 0x2B2A40;
constexpr unsigned kPanelBorder = 0x3D3B5C;
constexpr unsigned kText = 0xFFFFFF;
constexpr unsigned kTextSoft = 0xC9C7E0;

}  // namespace content::scene
