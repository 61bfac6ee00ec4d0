// Saved levels above the last row of their kind (a damaged or modded save) read as the last row's
// level, so the game scene built from them has every value the tables give at their top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "save/GameConfig.h"
#include "support/GameTest.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace {

class SavedLevelsTest : public testing_support::GameTest {
protected:
    static const DataManager& Dm() { return *DataManager::instance(); }
    static int UpgradeRows(UpgradeDef kind) { return static_cast<int>(Dm().UpgradeList.Find(kind)->size()); }
};

TEST_F(SavedLevelsTest, APopulationLevelAboveTheTableGivesTheLastRowsLimitNotZero) {
    PlayerPrefs::SetString("Upgrade", "3:99&");
    PlayerPrefs::Save();
    LogCapture log;
    GameManager* gm = LoadGame();
    ASSERT_TRUE(Dm().IsLoaded());

    const UpgradeDef kind = UpgradeDef::NinjaPopulationMaxUpgrade;
    const int last = UpgradeRows(kind);
    EXPECT_EQ(GameConfig::instance()->GetUpgradeItemLevel(static_cast<int>(kind)), last);
    EXPECT_EQ(gm->GetNinjaPopMax(), static_cast<int>(Dm().UpgradeList.Find(kind)->back().Value));
    EXPECT_GT(gm->GetNinjaPopMax(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "saved value \"Upgrade\": level 99 of kind 3 is above the last level "
                                                "of the table (" + std::to_string(last) + "); using " +
                                                std::to_string(last)));
    // The store keeps what it holds until the game saves that key.
    EXPECT_EQ(PlayerPrefs::GetString("Upgrade"), "3:99&");
}

TEST_F(SavedLevelsTest, EveryLevelReadBackSelectsARowOfItsKind) {
    PlayerPrefs::SetString("Upgrade", "1:2&5:99&11:2147483647&13:7&");
    PlayerPrefs::SetString("Achieve", "1:99&2:3&");
    PlayerPrefs::Save();
    LogCapture log;
    LoadGame();
    ASSERT_TRUE(Dm().IsLoaded());
    const GameConfig& config = *GameConfig::instance();

    struct UpgradeCase {
        UpgradeDef kind;
        int expected;  // 0: the kind's last row
    };
    const UpgradeCase upgrades[] = {
        {UpgradeDef::NinjaSeedUpgrade, 2},
        {UpgradeDef::NinjaRageUpgrade, 0},
        {UpgradeDef::SeedBoostUpgrade, 0},
        {UpgradeDef::AddBossTime, 7},
        {UpgradeDef::NinjaCriticalUpgrade, 1},  // nothing saved
    };
    for (const UpgradeCase& c : upgrades) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const int level = config.GetUpgradeItemLevel(static_cast<int>(c.kind));
        EXPECT_EQ(level, c.expected ? c.expected : UpgradeRows(c.kind));
        EXPECT_NE(Dm().GetUpgradeItem(c.kind, level), nullptr);
    }
    // A skill's level is the level of its upgrade kind: the skill row at it exists too.
    EXPECT_NE(Dm().GetSkillInfo(SkillDef::Rage, config.GetUpgradeItemLevel(5)), nullptr);
    EXPECT_NE(Dm().GetSkillInfo(SkillDef::SeedBoost, config.GetUpgradeItemLevel(11)), nullptr);

    EXPECT_EQ(config.GetAchieveItemLevel(1), Dm().GetAchieveItemCount(AchieveDef::EnemyBossKill));
    EXPECT_NE(Dm().GetAchieveItem(AchieveDef::EnemyBossKill, config.GetAchieveItemLevel(1)), nullptr);
    EXPECT_EQ(config.GetAchieveItemLevel(2), 3);

    // One line per clamped kind, however often the level is read.
    for (int i = 0; i < 3; ++i) config.GetUpgradeItemLevel(5);
    int lines = 0;
    for (const engine::LogLine& line : log.Lines())
        if (line.text.find("is above the last level") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 3) << "upgrade kinds 5 and 11, achievement kind 1";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "saved value \"Achieve\": level 99 of kind 1"));
}

TEST_F(SavedLevelsTest, SavingALevelAgainIsReadAsSavedUpToTheLastRow) {
    LoadGame();
    ASSERT_TRUE(Dm().IsLoaded());
    GameConfig* config = GameConfig::instance();
    const int last = UpgradeRows(UpgradeDef::NinjaSeedMaxUpgrade);
    config->SaveUpgradeLevel(2, last);
    EXPECT_EQ(config->GetUpgradeItemLevel(2), last);
    config->SaveUpgradeLevel(2, last + 1);
    EXPECT_EQ(config->GetUpgradeItemLevel(2), last);
    EXPECT_EQ(PlayerPrefs::GetString("Upgrade"), "2:" + std::to_string(last + 1) + "&");
}

}  // namespace
