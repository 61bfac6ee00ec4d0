// Walks every row of the seven shipped tables and checks what the game relies on: kinds and
// levels that the lookups find by position, numbers that must be positive, the words the game
// asks for in both languages, and curves that keep fusing and upgrading worth it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "data/CSVReader.h"
#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "support/CleanGameTest.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Loads the real tables anew for every test and fails the test in SetUp() if loading does not
// finish or logs anything, so the test bodies can assume a complete load.
class ShippedTables : public testing_support::CleanGameTest {
protected:
    void SetUp() override {
        CleanGameTest::SetUp();
        // getenv gives null when the variable is not set, so the choice below keeps a null pointer
        // from reaching SetDataPath().
        const char* assets = std::getenv("SR_TEST_ASSETS");
        engine::Application::SetDataPath(assets ? assets : "");
        // Both resets come before the load: an instance that had already loaded would finish at
        // once and leave the tables of an earlier test in place.
        CSVReader::ResetForTests();
        DataManager::ResetInstanceForTests();
        LogCapture log;
        int finished = 0;
        // The callback writes to a local variable that is checked on the next line, so the load
        // has to call it before returning.
        DataManager::instance()->LoadGameTable([&] { ++finished; });
        ASSERT_EQ(finished, 1) << DataManager::instance()->LastError().text;
        // Lines of every level count as failures here, so a duplicate key that merely warns is
        // caught as well.
        for (const engine::LogLine& line : log.Lines())
            ADD_FAILURE() << "loading the shipped tables logged: " << line.text;
    }
    // Undoes this fixture's own setup before the base class tears down its part. GoogleTest also
    // runs it when an assertion in SetUp() failed.
    void TearDown() override {
        engine::Application::SetDataPath("");
        DataManager::ResetInstanceForTests();
        CleanGameTest::TearDown();
    }
    // A const view, so the tests can look values up but not change the loaded tables.
    static const DataManager& Dm() { return *DataManager::instance(); }

    // Rows of a shipped file, for the tables whose filing drops duplicate keys.
    static std::size_t FileRowCount(const std::string& table) {
        // Reads the file directly and counts its rows before any filing. If 31 rows contain one
        // repeated key, the list holds 30 and the comparison with this count fails.
        return CSVReader::Read("Table/" + table).size();
    }
};

// Lookups go by position and ignore the Level column, so the two must agree for the tables to mean
// what they say. Row i has to carry Level i + 1: levels 1, 2, 4 fail at the third row, which
// should be 3.
template <class T>
void ExpectLevelsArePositions(const std::vector<T>& rows, const std::string& what) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].Level, static_cast<int>(i) + 1) << what << ": row " << i + 1 << " of the kind";
}

// Neither check is fatal, so a row that lacks both names reports both.
void ExpectNames(const LocalizedName& name, const std::string& what) {
    EXPECT_FALSE(name[kLanguageKorean].empty()) << what << " lacks its Korean name";
    EXPECT_FALSE(name[kLanguageEnglish].empty()) << what << " lacks its English name";
}

TEST_F(ShippedTables, FilesAreUtf8WithAByteOrderMark) {
    for (const char* table : {"Table_Ninja", "Table_Enemy", "Table_Upgrade", "Table_Shop", "Table_Acheive",
                              "Table_Skill", "Table_Language"}) {
        std::ifstream in(engine::Application::dataPath() + "/Table/" + table + ".csv", std::ios::binary);
        // Holds the whole file, not just its beginning. The stream iterators copy the bytes
        // unchanged, without skipping whitespace, and binary mode keeps line ends from being
        // converted.
        const std::vector<uint8_t> head{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(CSVReader::GetFileEncoding(head), TableEncoding::Utf8) << table;
    }
}

TEST_F(ShippedTables, NinjaLevelsRunFromOneWithoutGapsAndFusionAlwaysPays) {
    EXPECT_EQ(Dm().NinjaList.size(), FileRowCount("Table_Ninja")) << "a ninja level is listed twice";
    // A fixed number: adding or removing a ninja level means changing it here too.
    EXPECT_EQ(Dm().GetMaxNinjaLevel(), 30);
    // Iteration follows the order of the file, so counting along catches gaps and misplaced rows
    // alike.
    int expected = 1;
    const NinjaData* previous = nullptr;
    // Bound by reference because the address of the entry is kept in previous for the next round;
    // the address of a copy would dangle.
    for (const auto& [level, ninja] : Dm().NinjaList) {
        const std::string what = "ninja level " + std::to_string(level);
        EXPECT_EQ(level, expected++) << "ninja levels must be in order from 1";
        ExpectNames(ninja.Name, what);
        EXPECT_FALSE(ninja.Prefab.empty()) << what;
        EXPECT_FALSE(ninja.ShurikenPrefab.empty()) << what;
        EXPECT_GT(ninja.Damage, 0) << what;
        EXPECT_GT(ninja.Attacktime, 0) << what;
        if (previous) {
            // One ninja of the next level must out-damage the two it is fused from.
            const double dps = ninja.Damage / ninja.Attacktime;
            // Damage per second is Damage divided by Attacktime. If one level does 10 damage every
            // 1 second, two of them make 20, so a next level with 22.5 damage every 0.99 seconds,
            // about 22.7, passes, and one with exactly 20 does not.
            const double twoBefore = 2 * previous->Damage / previous->Attacktime;
            EXPECT_GT(dps, twoBefore) << what;
        }
        previous = &ninja;
    }
}

TEST_F(ShippedTables, EveryEnemyLevelHasAMinionAndABossThatGetTougher) {
    EXPECT_GE(Dm().EnemyList.size(), 40u);
    int expected = 1;
    const EnemyDataGroup* previous = nullptr;
    for (const auto& [level, group] : Dm().EnemyList) {
        const std::string what = "enemy level " + std::to_string(level);
        EXPECT_EQ(level, expected++) << "enemy levels must be in order from 1";
        // Fatal, like the line below, because everything after them dereferences both rows.
        ASSERT_TRUE(group.DataMinions.has_value()) << what << " has no minion row";
        ASSERT_TRUE(group.DataBoss.has_value()) << what << " has no boss row";
        // Takes the addresses of the values inside the optionals, so the columns that both sorts
        // share are checked in one loop without copying the rows.
        for (const EnemyData* e : {&*group.DataMinions, &*group.DataBoss}) {
            const std::string row = what + (e->Boss == 1 ? " boss" : " minion");
            ExpectNames(e->Name, row);
            EXPECT_FALSE(e->Prefab.empty()) << row;
            EXPECT_GT(e->HP, 0) << row;
            EXPECT_GE(e->GoldMin, 1) << row;
            EXPECT_GT(e->GoldMax, e->GoldMin) << row << ": the roll excludes GoldMax";
            EXPECT_GE(e->Diamond, 1) << row;
            EXPECT_GE(e->DiamondProb, 0) << row;
            EXPECT_LE(e->DiamondProb, 100) << row;
            EXPECT_GT(e->UI_Scale.x, 0) << row;
            EXPECT_GT(e->UI_Scale.y, 0) << row;
        }
        // These columns matter to one sort of row each: CreateCount to minions, bossTime and
        // HitMove to bosses. That is why they stay outside the loop above.
        EXPECT_GT(group.DataMinions->CreateCount, 0) << what;
        EXPECT_GT(group.DataBoss->bossTime, 0) << what;
        EXPECT_GT(group.DataBoss->HitMove, 0) << what;
        EXPECT_GT(group.DataBoss->HP, group.DataMinions->HP) << what;
        if (level == 2 || level == 3) {
            EXPECT_GE(group.DataMinions->CreateCount, 15) << what << ": its tutorial arrow needs 15 kills";
        }
        if (previous) {
            // HP has to rise strictly for both sorts, while the least gold may stay level from one
            // enemy level to the next but must not fall.
            EXPECT_GT(group.DataMinions->HP, previous->DataMinions->HP) << what;
            EXPECT_GT(group.DataBoss->HP, previous->DataBoss->HP) << what;
            EXPECT_GE(group.DataMinions->GoldMin, previous->DataMinions->GoldMin) << what;
        }
        previous = &group;
    }
}

TEST_F(ShippedTables, AllThirteenUpgradeKindsHaveOrderedLevelsAndRisingPrices) {
    EXPECT_EQ(Dm().UpgradeList.size(), 13u);
    // Together with the size check above, finding each of the kinds 1 to 13 proves that no other
    // kind has slipped into the table.
    for (int k = 1; k <= 13; ++k) {
        const auto kind = static_cast<UpgradeDef>(k);
        const std::vector<UpgradeData>* rows = Dm().UpgradeList.Find(kind);
        ASSERT_NE(rows, nullptr) << "upgrade kind " << k << " is missing";
        const std::string what = "upgrade kind " + std::to_string(k);
        // The focus skill cannot be started from the HUD: its upgrade is never for sale.
        if (kind == UpgradeDef::NinjaFocusUpgrade)
            EXPECT_EQ(rows->size(), 1u) << what << " would sell a duration nobody can use";
        else
            EXPECT_GE(rows->size(), 15u) << what << " needs levels for hours of play";
        ExpectLevelsArePositions(*rows, what);
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const UpgradeData& u = (*rows)[i];
            const std::string row = what + " level " + std::to_string(i + 1);
            ExpectNames(u.Name, row);
            EXPECT_FALSE(u.Sprite.empty()) << row;
            // Only gold and diamonds can pay in the upgrade list.
            EXPECT_TRUE(u.Pricetype == 1 || u.Pricetype == 2) << row;
            EXPECT_GE(u.Value, 0) << row;
            // The first level has no row before it to compare with and may be free, so the price
            // and growth checks begin at the second.
            if (i > 0) {
                const UpgradeData& before = (*rows)[i - 1];
                EXPECT_GT(u.Price, 0) << row;
                // Two neighbouring levels may cost the same, but the value must still grow.
                EXPECT_GE(u.Price, before.Price) << row;
                EXPECT_GT(u.Value, before.Value) << row << ": a level that changes nothing";
                // The price comparison above makes sense only while the currency stays the same
                // within a kind.
                EXPECT_EQ(u.Pricetype, before.Pricetype) << row;
            }
        }
    }
    // Cannot be null here, since the loop above stops the test when a kind is missing.
    const auto* seed = Dm().UpgradeList.Find(UpgradeDef::NinjaSeedUpgrade);
    EXPECT_LE(static_cast<int>(seed->size()), Dm().GetMaxNinjaLevel()) << "seeds would hatch past the last ninja";
    EXPECT_GE(Dm().GetUpgradeItem(UpgradeDef::NinjaPopulationMaxUpgrade, 1)->Value, 2) << "nothing to fuse";
    EXPECT_GE(Dm().GetUpgradeItem(UpgradeDef::NinjaSeedMaxUpgrade, 1)->Value, 1);
    // Value2 is checked for this kind alone; a factor of exactly 1 would change nothing, so it has
    // to be greater.
    for (const UpgradeData& u : *Dm().UpgradeList.Find(UpgradeDef::SeedBoostUpgrade))
        EXPECT_GT(u.Value2, 1) << "a seed boost must speed the seeds up";
    for (auto kind : {UpgradeDef::NinjaCriticalUpgrade, UpgradeDef::NinjaAttackSpeedUpgrade})
        for (const UpgradeData& u : *Dm().UpgradeList.Find(kind)) EXPECT_LT(u.Value, 100);
}

TEST_F(ShippedTables, EverySkillHasARowForEachLevelOfItsUpgrade) {
    // Pairs each skill with the upgrade whose level selects its row, so the two tables have to
    // grow together.
    const std::pair<SkillDef, UpgradeDef> skills[] = {{SkillDef::Rage, UpgradeDef::NinjaRageUpgrade},
                                                      {SkillDef::Acc, UpgradeDef::NinjaAccUpgrade},
                                                      {SkillDef::Focus, UpgradeDef::NinjaFocusUpgrade},
                                                      {SkillDef::SeedBoost, UpgradeDef::SeedBoostUpgrade}};
    EXPECT_EQ(Dm().SkillList.size(), 4u);
    for (auto [skill, kind] : skills) {
        const std::string what = "skill " + std::to_string(static_cast<int>(skill));
        const std::vector<SkillData>* rows = Dm().SkillList.Find(skill);
        ASSERT_NE(rows, nullptr) << what;
        // Equal row counts and levels that match positions are what let the loop below use s.Level
        // to look up the upgrade. A skill with one row more would ask for a level that the upgrade
        // does not have.
        EXPECT_EQ(rows->size(), Dm().UpgradeList.Find(kind)->size()) << what << " and its upgrade differ in levels";
        ExpectLevelsArePositions(*rows, what);
        for (const SkillData& s : *rows) {
            const std::string row = what + " level " + std::to_string(s.Level);
            EXPECT_TRUE(s.Pricetype == 1 || s.Pricetype == 2 || s.Pricetype == 11) << row;
            // Type 11 is the video payment, as the shop test below treats it, and needs no price.
            if (s.Pricetype != 11) {
                EXPECT_GT(s.Price, 0) << row;
            }
            EXPECT_GE(s.CoolTime, 0) << row;
            // The skill lasts the truncated Value of its upgrade; under 2 s it ends at once.
            EXPECT_GE(static_cast<int>(Dm().GetUpgradeItem(kind, s.Level)->Value), 2) << row;
        }
    }
}

TEST_F(ShippedTables, ShopCoversEveryPriceAndItemTypeWithAVideoCooldownAndAHiddenItem) {
    EXPECT_EQ(Dm().ShopList.size(), FileRowCount("Table_Shop")) << "a shop Idx is listed twice";
    // The checks on each row refuse unknown types; these sets and flags record what did occur, so
    // that the end of the test can also notice a type or a special item that is absent.
    std::set<int> priceTypes, itemTypes;
    bool videoWithCooldown = false, hidden = false;
    for (const auto& [idx, s] : Dm().ShopList) {
        const std::string what = "shop item " + std::to_string(idx);
        ExpectNames(s.Name, what);
        EXPECT_TRUE(s.Pricetype == 1 || s.Pricetype == 2 || s.Pricetype == 11) << what;
        const int item = static_cast<int>(s.ItemType);
        EXPECT_TRUE(item == 1 || item == 2 || item == 11) << what;
        if (s.Pricetype != 11) {
            EXPECT_GT(s.Price, 0) << what;
        }
        // Item type 11 is left out: it may have an amount of 0.
        if (item == 1 || item == 2) {
            EXPECT_GT(s.Amount, 0) << what;
        }
        EXPECT_GE(s.CoolTime, 0) << what;
        priceTypes.insert(s.Pricetype);
        itemTypes.insert(item);
        // One item must meet both conditions. A video without a cooldown and a paid item with one
        // do not add up to a match.
        videoWithCooldown |= s.Pricetype == 11 && s.CoolTime > 0;
        hidden |= s.Show == 0;
    }
    // Comparing whole sets demands that each of the three types is used at least once.
    EXPECT_EQ(priceTypes, (std::set<int>{1, 2, 11}));
    EXPECT_EQ(itemTypes, (std::set<int>{1, 2, 11}));
    EXPECT_TRUE(videoWithCooldown);
    EXPECT_TRUE(hidden);
}

TEST_F(ShippedTables, EveryReachableAchievementKindHasAscendingGoalsAndATrophyLast) {
    // Focus is never started (its button does nothing), so its use count never moves: no rows.
    EXPECT_EQ(Dm().GetAchieveItemCount(AchieveDef::FocusUse), 0);
    // Ten kinds less FocusUse.
    EXPECT_EQ(Dm().AchieveList.size(), 9u);
    // Enemy levels run from 1 without gaps, as an earlier test checks, so their number is also the
    // highest level a player can reach.
    const int maxEnemy = static_cast<int>(Dm().EnemyList.size());
    for (int k = 1; k <= 10; ++k) {
        const auto kind = static_cast<AchieveDef>(k);
        if (kind == AchieveDef::FocusUse) continue;
        const std::string what = "achievement kind " + std::to_string(k);
        // At least one goal, and after the last one the trophy row, which is never claimable.
        ASSERT_GE(Dm().GetAchieveItemCount(kind), 2) << what;
        // Dereferencing is fine after the fatal check above: a kind with at least two rows has a
        // list.
        const std::vector<AchieveData>& rows = *Dm().AchieveList.Find(kind);
        ExpectLevelsArePositions(rows, what);
        // For these two kinds Amount is a level to reach, which the checks below compare with the
        // highest enemy and ninja levels. They need RecordType 1, and the other kinds 0.
        const bool threshold = kind == AchieveDef::EnemyBossKill || kind == AchieveDef::UnlockNinja;
        EXPECT_EQ(rows.front().RecordType, threshold ? 1 : 0) << what << ": the level-1 row sets how records count";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const AchieveData& a = rows[i];
            const bool trophy = i + 1 == rows.size();
            const std::string row = what + (trophy ? " trophy" : " level " + std::to_string(i + 1));
            ExpectNames(a.Name, row);
            EXPECT_GT(a.Amount, 0) << row;
            EXPECT_TRUE(a.RewardType == 1 || a.RewardType == 2) << row;
            EXPECT_GT(a.RewardAmount, 0) << row;
            // Goals of 10, 50 and 100 are followed by a trophy row that repeats 100 and its
            // reward. The trophy thus needs equality where the goals need a strict rise. Testing i
            // > 0 keeps rows[i - 1] inside the list.
            if (trophy && i > 0) {
                // It is reached with the last goal and shows that goal's reward.
                EXPECT_EQ(a.Amount, rows[i - 1].Amount) << row;
                EXPECT_EQ(a.RewardType, rows[i - 1].RewardType) << row;
                EXPECT_EQ(a.RewardAmount, rows[i - 1].RewardAmount) << row;
            } else if (i > 0) {
                EXPECT_GT(a.Amount, rows[i - 1].Amount) << row;
            }
            if (kind == AchieveDef::EnemyBossKill) {
                EXPECT_LE(a.Amount, maxEnemy) << row << " is unreachable";
            }
            if (kind == AchieveDef::UnlockNinja) {
                EXPECT_LE(a.Amount, Dm().GetMaxNinjaLevel()) << row << " is unreachable";
                EXPECT_GE(a.Amount, 2) << row << ": fusion makes level 2 at the least";
            }
        }
    }
}

TEST_F(ShippedTables, EveryWordCodeIsInBothLanguagesAndEveryTableWordHasAName) {
    // The codes the game logic raises by number.
    const int named[] = {18, 19, 21, 22, 23, 25, 26, 32, 33, 37, 46, 47};
    // Building a set drops repeated codes, so a smaller size than the array gives a duplicate
    // away.
    std::set<int> known(std::begin(WordCode::kAll), std::end(WordCode::kAll));
    EXPECT_EQ(known.size(), std::size(WordCode::kAll)) << "a code is listed twice in WordCodes.h";
    for (int code : named) EXPECT_TRUE(known.count(code)) << "WordCodes.h lacks " << code;
    // Goes from the constants to the table; the loop at the end goes the other way. Together they
    // keep WordCodes.h and Table_Language listing the same IDs, so a new word has to be added to
    // both.
    for (int code : known) {
        for (int language : {kLanguageKorean, kLanguageEnglish}) {
            const LanguageInfo* word = Dm().GetLanguageWord(code, language);
            // Fatal because the next two checks read through the pointer.
            ASSERT_NE(word, nullptr) << "word " << code << " is missing in language " << language;
            EXPECT_FALSE(word->Text.empty()) << "word " << code << " language " << language;
            EXPECT_GT(word->FontSize, 0) << "word " << code << " language " << language;
        }
    }
    // The first row of a repeated ID wins, so without this check a later, different text would be
    // ignored.
    EXPECT_EQ(Dm().LanguageList.size(), FileRowCount("Table_Language")) << "a word ID is listed twice";
    for (const auto& [id, word] : Dm().LanguageList)
        EXPECT_TRUE(known.count(id)) << "word " << id << " has no constant in WordCodes.h";
}

TEST_F(ShippedTables, TemplatePathsNameOneTemplatePerNinjaShurikenAndEnemyKind) {
    const std::vector<std::string> paths = Dm().AllTemplatePaths();
    std::set<std::string> ninjas, shurikens;
    for (const auto& [level, n] : Dm().NinjaList) {
        ninjas.insert(n.Prefab);
        shurikens.insert(n.ShurikenPrefab);
    }
    // The set merges equal paths, so it is as large as the list only if every level has a
    // character of its own. Shurikens may be shared, and two different ones are enough.
    EXPECT_EQ(ninjas.size(), Dm().NinjaList.size()) << "two ninja levels share a character";
    EXPECT_GE(shurikens.size(), 2u);
    for (const std::string& p : paths) EXPECT_FALSE(p.empty());
    // Again a set against the original list: equal sizes mean that no path is listed twice.
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size());
}

}  // namespace
