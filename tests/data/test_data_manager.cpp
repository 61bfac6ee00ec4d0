/*
 * Exercises DataManager against CSV tables written for each test: they are placed in a Table
 * folder, loaded through the singleton, and then read back through the lookups, the public lists,
 * LastError() and the captured log. Tests typically start from the MinimalTables() map, replace or
 * erase an entry, and pass the map to WriteTables() before calling Load(), whose result is 1 when
 * loading finished and 0 when it did not. Log captures and expected error lines are set up ahead
 * of the Load() they watch. Success or failure stays with the DataManager instance, so a test that
 * loads several variants resets the instance in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/TextDecode.h"

using data_test::DataTest;
using data_test::MinimalTables;
namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Asks for the instance on every call and keeps no reference, so nothing here can outlive a
// ResetInstanceForTests() between two loads.
DataManager& Dm() { return *DataManager::instance(); }

TEST_F(DataTest, LoadsTheSevenTablesAndFinishesOnce) {
    WriteTables(MinimalTables());
    LogCapture log;
    // Compared with exactly 1, not merely tested for nonzero, so a second finish would fail as
    // well.
    EXPECT_EQ(Load(), 1);
    EXPECT_TRUE(Dm().IsLoaded());
    EXPECT_TRUE(Dm().LastError().text.empty());
    // A sound set of tables must load without a single warning; the CP949 test below holds itself
    // to the same bar.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);

    const NinjaData* ninja = Dm().GetNinjaInfo(2);
    ASSERT_NE(ninja, nullptr);
    EXPECT_EQ(ninja->Name[0], "수련생");
    EXPECT_EQ(ninja->Name[1], "Novice");
    EXPECT_EQ(ninja->Prefab, "Prefabs/Ninja/Ninja_02");
    EXPECT_EQ(ninja->ShurikenPrefab, "Prefabs/Weapon/Shuriken_01");
    EXPECT_FLOAT_EQ(ninja->Damage, 22.5f);
    EXPECT_FLOAT_EQ(ninja->Attacktime, 0.99f);
    EXPECT_EQ(Dm().GetMaxNinjaLevel(), 2);

    const EnemyDataGroup* enemy = Dm().EnemyList.Find(1);
    ASSERT_NE(enemy, nullptr);
    // Fatal on purpose: the lines below dereference both optionals.
    ASSERT_TRUE(enemy->DataMinions && enemy->DataBoss);
    EXPECT_EQ(enemy->DataMinions->CreateCount, 10);
    EXPECT_EQ(enemy->DataBoss->bossTime, 30);
    EXPECT_FLOAT_EQ(enemy->DataBoss->HitMove, 20);
    EXPECT_FLOAT_EQ(enemy->DataBoss->UI_Pos.y, 2.1f);
    EXPECT_FLOAT_EQ(enemy->DataBoss->UI_Scale.x, 1.6f);
    // The enemy headers in this file have UI_ScaleX and UI_ScaleY but no column for z, so z is
    // expected to stay 0.
    EXPECT_FLOAT_EQ(enemy->DataBoss->UI_Scale.z, 0);

    const UpgradeData* upgrade = Dm().GetUpgradeItem(UpgradeDef::NinjaSeedUpgrade, 2);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->Price, 400);
    EXPECT_EQ(upgrade->Unit, "");  // a trailing empty field is a field
    EXPECT_EQ(Dm().GetSkillInfo(SkillDef::Rage, 1)->CoolTime, 89);
    EXPECT_EQ(Dm().GetSkillInfo(SkillDef::Rage, 1)->Pricetype, 1);
    EXPECT_EQ(Dm().ShopList.Find(1)->ItemType, ShopItemType::Diamond);
    EXPECT_EQ(Dm().GetAchieveItem(AchieveDef::EnemyBossKill, 1)->RecordType, 1);
    // The second argument picks the language: 1 reads the ENG and ENG_Font pair, 0 the KOR and
    // KOR_Font pair.
    EXPECT_EQ(Dm().GetLanguageWord(22, 1)->Text, "Not enough to pay.");
    EXPECT_EQ(Dm().GetLanguageWord(22, 0)->FontSize, 44);
}

TEST_F(DataTest, LookupsOfMissingKeysKindsAndLevelsGiveNone) {
    // Needs an instance that has not loaded yet; an empty ninja list must answer 0 and not fail.
    EXPECT_EQ(Dm().GetMaxNinjaLevel(), 0);  // before loading
    auto tables = MinimalTables();
    // Both rows are of kind 3, with Level 5 and 9, numbers that cannot be mistaken for their
    // positions 1 and 2.
    tables["Table_Upgrade"] =
        "Name_KOR,Name_ENG,Type,Level,Pricetype,Price,Amount,Value,Value2,Sprite,Unit\n"
        "a,a,3,5,2,0,1,6,0,S,\n"
        "b,b,3,9,2,50,1,7,0,S,\n";
    WriteTables(tables);
    ASSERT_EQ(Load(), 1);

    // Levels are positions, whatever the Level column says.
    ASSERT_NE(Dm().GetUpgradeItem(UpgradeDef::NinjaPopulationMaxUpgrade, 1), nullptr);
    EXPECT_EQ(Dm().GetUpgradeItem(UpgradeDef::NinjaPopulationMaxUpgrade, 1)->Level, 5);
    EXPECT_EQ(Dm().GetUpgradeItem(UpgradeDef::NinjaPopulationMaxUpgrade, 2)->Level, 9);
    // With two rows the valid positions are 1 and 2. So 0 and -1 lie below the range and 3 lies
    // one past it, and each must give null instead of reading outside the rows.
    EXPECT_EQ(Dm().GetUpgradeItem(UpgradeDef::NinjaPopulationMaxUpgrade, 0), nullptr);
    EXPECT_EQ(Dm().GetUpgradeItem(UpgradeDef::NinjaPopulationMaxUpgrade, 3), nullptr);
    EXPECT_EQ(Dm().GetUpgradeItem(UpgradeDef::NinjaPopulationMaxUpgrade, -1), nullptr);
    // A kind without any row has no list at all, which must also end in null.
    EXPECT_EQ(Dm().GetUpgradeItem(UpgradeDef::AddBossTime, 1), nullptr);

    EXPECT_EQ(Dm().GetNinjaInfo(3), nullptr);
    EXPECT_EQ(Dm().GetNinjaInfo(0), nullptr);
    EXPECT_EQ(Dm().GetAchieveItem(AchieveDef::EnemyBossKill, 2), nullptr);
    EXPECT_EQ(Dm().GetAchieveItem(AchieveDef::UseDiamond, 1), nullptr);
    EXPECT_EQ(Dm().GetAchieveItemCount(AchieveDef::EnemyBossKill), 1);
    EXPECT_EQ(Dm().GetAchieveItemCount(AchieveDef::UseDiamond), 0);
    // The cast makes a kind value that no row carries; the count has to be 0 here too, without
    // touching a list that does not exist.
    EXPECT_EQ(Dm().GetAchieveItemCount(static_cast<AchieveDef>(0)), 0);
    EXPECT_EQ(Dm().GetSkillInfo(SkillDef::Rage, 2), nullptr);
    EXPECT_EQ(Dm().GetSkillInfo(SkillDef::SeedBoost, 1), nullptr);
    EXPECT_EQ(Dm().GetLanguageWord(22, 2), nullptr);
    // A word holds two languages, 0 and 1, so 2 and -1 probe both sides of that range, while 999
    // below probes an unknown ID.
    EXPECT_EQ(Dm().GetLanguageWord(22, -1), nullptr);
    EXPECT_EQ(Dm().GetLanguageWord(999, 0), nullptr);
    EXPECT_EQ(Dm().ShopList.Find(2), nullptr);
    EXPECT_EQ(Dm().EnemyList.Find(2), nullptr);
}

TEST_F(DataTest, FilingKeepsTheFirstNinjaShopAndWordAndTheLastEnemyRow) {
    auto tables = MinimalTables();
    // Level 3 appears twice, around level 1, so the test can tell keeping the first row from
    // keeping the last, and file order from sorted order.
    tables["Table_Ninja"] =
        "Level,Name_KOR,Name_ENG,Prefab,ShurikenPrefab,Damage,Critical,Attacktime\n"
        "3,a,first,P3,S,10,0,1\n"
        "1,b,one,P1,S,10,0,1\n"
        "3,c,second,P3b,S,10,0,1\n";
    // Level 2 gets two boss rows and level 1 two minion rows. A level has one slot for each sort,
    // so the later row replaces the earlier one, the opposite of what the ninja, shop and word
    // lists do.
    tables["Table_Enemy"] =
        "Level,Boss,Name_KOR,Name_ENG,Prefab,HP,GoldMin,GoldMax,Diamond,DiamondProb,CreateCount,UI_PosX,UI_PosY,"
        "UI_ScaleX,UI_ScaleY,Time,HitMove\n"
        "2,1,b,boss-early,B,100,1,2,1,1,0,0,0,1,1,30,10\n"
        "1,0,m,minion,M,10,1,2,1,1,5,0,0,1,1,0,0\n"
        "2,1,b,boss-late,B,200,1,2,1,1,0,0,0,1,1,40,10\n"
        "1,7,m,minion-late,M,20,1,2,1,1,6,0,0,1,1,0,0\n";
    tables["Table_Shop"] =
        "Idx,Name_KOR,Name_ENG,Level,Pricetype,Price,ItemType,Amount,CoolTime,Show\n"
        "4,a,first,1,2,10,1,1,0,1\n"
        "4,b,second,1,2,20,1,1,0,1\n";
    tables["Table_Language"] =
        "ID,KOR,ENG,KOR_Font,ENG_Font\n"
        "7,가,first,30,30\n"
        "7,나,second,30,30\n";
    WriteTables(tables);
    LogCapture log;
    ASSERT_EQ(Load(), 1);

    EXPECT_EQ(Dm().GetNinjaInfo(3)->Name[1], "first");
    // Keys keep the order in which they first appeared; the repeated level 3 adds no second entry.
    EXPECT_EQ(Dm().NinjaList.Keys(), (std::vector<int>{3, 1}));
    // The maximum is the largest key: 3, which differs from both the number of entries (2) and the
    // last key in the list (1).
    EXPECT_EQ(Dm().GetMaxNinjaLevel(), 3);
    EXPECT_EQ(Dm().ShopList.Find(4)->Name[1], "first");
    EXPECT_EQ(Dm().GetLanguageWord(7, 1)->Text, "first");
    EXPECT_EQ(Dm().ShopList.size(), 1u);

    // Overwriting a slot does not move its level: 2 stays ahead of 1 although level 1 has the last
    // row.
    EXPECT_EQ(Dm().EnemyList.Keys(), (std::vector<int>{2, 1}));
    const EnemyDataGroup* two = Dm().EnemyList.Find(2);
    EXPECT_FALSE(two->DataMinions.has_value());  // the level's other slot stays none
    EXPECT_EQ(two->DataBoss->Name[1], "boss-late");
    const EnemyDataGroup* one = Dm().EnemyList.Find(1);
    EXPECT_FALSE(one->DataBoss.has_value());
    EXPECT_EQ(one->DataMinions->Name[1], "minion-late");  // Boss 7 is a minion row
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Table_Ninja.csv line 4: level 3 is already filed"));
}

TEST_F(DataTest, ListsKeepEveryRowInFileOrderWithKindsInFirstAppearanceOrder) {
    auto tables = MinimalTables();
    // Kind 12 comes first, is interrupted by kind 1, and then repeats level 2. This shows grouping
    // by kind, order of first appearance and duplicates in one table.
    tables["Table_Upgrade"] =
        "Name_KOR,Name_ENG,Type,Level,Pricetype,Price,Amount,Value,Value2,Sprite,Unit\n"
        "a,a,12,1,2,0,1,0,0,S12,%\n"
        "b,b,1,1,2,0,1,1,0,S1,\n"
        "c,c,12,2,2,10,1,10,0,S12,%\n"
        "d,d,12,2,2,10,1,10,0,S12,%\n";
    tables["Table_Acheive"] =
        "Type,Name_KOR,Name_ENG,Level,TargetID,RecordType,Amount,RewardType,RewardAmount\n"
        "7,a,a,1,2,0,100,1,5\n"
        "2,b,b,1,0,0,10,1,5\n"
        "7,c,c,2,2,0,1000,1,5\n";
    // Both rows of kind 4 say Level 1. The second is still reached as level 2 below, because the
    // lookup goes by position.
    tables["Table_Skill"] =
        "Skill,Level,PriceType,Price,CoolTime\n"
        "4,1,11,0,200\n"
        "1,1,1,3,60\n"
        "4,1,11,0,100\n";
    WriteTables(tables);
    ASSERT_EQ(Load(), 1);

    EXPECT_EQ(Dm().UpgradeList.Keys(), (std::vector<UpgradeDef>{UpgradeDef::NinjaAttackUp, UpgradeDef::NinjaSeedUpgrade}));
    ASSERT_EQ(Dm().UpgradeList.Find(UpgradeDef::NinjaAttackUp)->size(), 3u);  // the duplicate level stays
    EXPECT_EQ(Dm().GetUpgradeItem(UpgradeDef::NinjaAttackUp, 3)->Name[1], "d");
    EXPECT_EQ(Dm().AchieveList.Keys(), (std::vector<AchieveDef>{AchieveDef::GetGold, AchieveDef::EnemyKillAll}));
    EXPECT_EQ(Dm().GetAchieveItemCount(AchieveDef::GetGold), 2);
    EXPECT_EQ(Dm().GetAchieveItem(AchieveDef::GetGold, 2)->Amount, 1000);
    EXPECT_EQ(Dm().SkillList.Keys(), (std::vector<SkillDef>{SkillDef::SeedBoost, SkillDef::Rage}));
    EXPECT_EQ(Dm().GetSkillInfo(SkillDef::SeedBoost, 2)->CoolTime, 100);
    // S12 stands in three rows but is listed once, at the place of its first use.
    EXPECT_EQ(Dm().AllSpritePaths(), (std::vector<std::string>{"S12", "S1"}));
}

TEST_F(DataTest, TextColumnsReadNumbersBackInTheirShortestForm) {
    auto tables = MinimalTables();
    // Cells are typed as numbers before a text column asks for them, so the text is rebuilt from
    // the number: 007 becomes 7 and 1.50 becomes 1.5. Leading and trailing zeros in a text cell
    // therefore do not survive. The quoted 36 also shows that blanks around a number are ignored.
    tables["Table_Language"] =
        "ID,KOR,ENG,KOR_Font,ENG_Font\n"
        "1,007,1.50,\" 36 \",40.0\n";
    WriteTables(tables);
    ASSERT_EQ(Load(), 1);
    const LanguageData* word = Dm().LanguageList.Find(1);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->Data[0].Text, "7");
    EXPECT_EQ(word->Data[1].Text, "1.5");
    EXPECT_EQ(word->Data[0].FontSize, 36);
    EXPECT_EQ(word->Data[1].FontSize, 40);  // a float with no fraction reads as an int column
}

// Spreadsheet exports write big prices as "1,000,000" or 100000.0: the cell types as a float, and
// an int column reads it through the float's text form, which keeps whole numbers below 10^7 in
// plain digits. Anything else that is no integer stays an error at its file, line and column.
TEST_F(DataTest, IntColumnsTakeWholeFloatsBelowTenMillionAndNameEverythingElse) {
    struct Case {
        const char* cell;
        int price;            // when it loads
        const char* message;  // when it does not
    };
    // The quotes keep the commas inside one cell, and the commas are then dropped from the number.
    // 9999999.0 is the last whole float to pass: its text is still plain digits, while 10000000.0
    // turns into 1e+07, which does not parse as an integer. 1000000.5 keeps its fraction in the
    // text and fails for that reason.
    const Case cases[] = {
        {"\"1,000,000\"", 1000000, nullptr},
        {"100000.0", 100000, nullptr},
        {"\"-2,000,000\"", -2000000, nullptr},
        {"1e6", 1000000, nullptr},
        {"9999999.0", 9999999, nullptr},
        {"\"12,345\"", 12345, nullptr},
        {"10000000.0", 0, "Table_Shop.csv line 2: column Price is not an integer (\"1e+07\")"},
        {"\"20,000,000\"", 0, "Table_Shop.csv line 2: column Price is not an integer (\"2e+07\")"},
        {"1000000.5", 0, "Table_Shop.csv line 2: column Price is not an integer (\"1000000.5\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // Each case needs a fresh instance: one that has loaded finishes at once without reading
        // the new file, and one that has failed never finishes.
        DataManager::ResetInstanceForTests();
        auto tables = MinimalTables();
        tables["Table_Shop"] = std::string("Idx,Name_KOR,Name_ENG,Level,Pricetype,Price,ItemType,Amount,CoolTime,Show\n") +
                               "1,a,A,1,2," + c.cell + ",1,10,0,1\n";
        WriteTables(tables);
        LogCapture log;
        if (!c.message) {
            EXPECT_EQ(Load(), 1) << Dm().LastError().text;
            const ShopData* item = Dm().ShopList.Find(1);
            // The null test comes first so that a row that was not filed fails this case without a
            // crash, and the remaining cases still run.
            EXPECT_TRUE(item && item->Price == c.price);
            continue;
        }
        EXPECT_EQ(Load(), 0);
        EXPECT_EQ(Dm().LastError().file, "Table/Table_Shop.csv");
        EXPECT_EQ(Dm().LastError().line, 2);
        EXPECT_EQ(Dm().LastError().column, "Price");
        EXPECT_EQ(Dm().LastError().text, c.message);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
    }
}

TEST_F(DataTest, TemplatePathsListEachPathOnceInTableOrder) {
    WriteTables(MinimalTables());
    ASSERT_EQ(Load(), 1);
    // Each ninja gives its character and then its shuriken. Level 2 throws Shuriken_01 again, so
    // it adds just Ninja_02. The enemy paths follow, minion before boss.
    EXPECT_EQ(Dm().AllTemplatePaths(),
              (std::vector<std::string>{"Prefabs/Ninja/Ninja_01", "Prefabs/Weapon/Shuriken_01", "Prefabs/Ninja/Ninja_02",
                                        "Prefabs/Enemy/Enemy_01", "Prefabs/Enemy/Boss_01"}));
}

// One damaged table per case: the loader stops at the bad row, keeps what it filed before,
// never finishes, and the error names the file, the line and the column.
struct DamageCase {
    // Becomes the suffix of the generated test name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Serves both as the key in the MinimalTables() map and as the file name without folder and
    // extension.
    const char* table;
    const char* text;
    int line;
    const char* column;
    // A part of the error text, not necessarily all of it; the test searches for it.
    const char* message;
};

const DamageCase kDamage[] = {
    {"MissingColumn", "Table_Enemy",
     "Level,Boss,Name_KOR,Name_ENG,Prefab,GoldMin,GoldMax,Diamond,DiamondProb,CreateCount,UI_PosX,UI_PosY,"
     "UI_ScaleX,UI_ScaleY,Time,HitMove\n"
     "1,0,m,M,P,4,7,1,3,10,0,1.2,1,1,0,0\n",
     2, "HP", "Table_Enemy.csv line 2: column HP is missing from the header"},
    {"TextInNumberColumn", "Table_Enemy",
     "Level,Boss,Name_KOR,Name_ENG,Prefab,HP,GoldMin,GoldMax,Diamond,DiamondProb,CreateCount,UI_PosX,UI_PosY,"
     "UI_ScaleX,UI_ScaleY,Time,HitMove\n"
     "1,0,m,M,P,30,4,7,1,3,10,0,1.2,1,1,0,0\n"
     "1,1,b,B,P,lots,4,7,1,3,0,0,1.2,1,1,30,10\n",
     3, "HP", "Table_Enemy.csv line 3: column HP is not a number (\"lots\")"},
    {"FractionInIntColumn", "Table_Ninja",
     "Level,Name_KOR,Name_ENG,Prefab,ShurikenPrefab,Damage,Critical,Attacktime\n"
     "1,a,A,P1,S1,10,0,1\n"
     "2.5,b,B,P2,S1,20,0,1\n",
     3, "Level", "Table_Ninja.csv line 3: column Level is not an integer (\"2.5\")"},
    {"StrayQuote", "Table_Ninja",
     "Level,Name_KOR,Name_ENG,Prefab,ShurikenPrefab,Damage,Critical,Attacktime\n"
     "1,a,A,P1,S1,10,0,1\n"
     "2,Ni\"nja,B,P2,S1,20,0,1\n",
     3, "Level", "unpaired double quote"},
    {"ShortLine", "Table_Skill",
     "Skill,Level,PriceType,Price,CoolTime\n"
     "1,1,1,3,60\n"
     "1,2,1,3\n",
     3, "CoolTime", "Table_Skill.csv line 3: column CoolTime has no value"},
    {"WrongCapital", "Table_Skill",
     "Skill,Level,Pricetype,Price,CoolTime\n"
     "1,1,1,3,60\n",
     2, "PriceType", "column PriceType is missing from the header"},
    {"OverflowInIntColumn", "Table_Shop",
     "Idx,Name_KOR,Name_ENG,Level,Pricetype,Price,ItemType,Amount,CoolTime,Show\n"
     "1,a,A,1,2,3000000000,1,10,0,1\n",
     2, "Price", "column Price is not an integer (\"3e+09\")"},
};

// Joins the table-writing fixture with a DamageCase parameter, so each case runs as a test of its
// own with its own setup.
class DamagedTableTest : public DataTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedTableTest, StopsTheTableNamesFileLineAndColumnAndNeverFinishes) {
    const DamageCase& c = GetParam();
    auto tables = MinimalTables();
    // Swaps in the damaged text and leaves the other tables intact. A case must not replace
    // Table_Language, because the last check of the test looks up word 22 there.
    tables[c.table] = c.text;
    WriteTables(tables);
    LogCapture log;
    EXPECT_EQ(Load(), 0);
    EXPECT_FALSE(Dm().IsLoaded());
    const TableLoadError& error = Dm().LastError();
    EXPECT_EQ(error.file, std::string("Table/") + c.table + ".csv");
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.column, c.column);
    EXPECT_NE(error.text.find(c.message), std::string::npos) << error.text;
    // The log must carry the complete error text, not just the fragment named by the case.
    EXPECT_TRUE(log.Contains(LogLevel::Error, error.text));
    // The other tables were still read and filed.
    EXPECT_NE(Dm().GetLanguageWord(22, 0), nullptr);
}

// The lambda names each test after its case; without it the tests would be told apart by index
// alone.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedTableTest, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataTest, RowsBeforeADamagedRowStayFiled) {
    auto tables = MinimalTables();
    // The bad cell sits in the middle row, so the test sees one row before it and one sound row
    // after it.
    tables["Table_Ninja"] =
        "Level,Name_KOR,Name_ENG,Prefab,ShurikenPrefab,Damage,Critical,Attacktime\n"
        "1,a,A,P1,S1,10,0,1\n"
        "2,b,B,P2,S1,fast,0,1\n"
        "3,c,C,P3,S1,30,0,1\n";
    WriteTables(tables);
    ExpectErrorLine("Table_Ninja.csv line 3: column Damage is not a number");
    EXPECT_EQ(Load(), 0);
    EXPECT_NE(Dm().GetNinjaInfo(1), nullptr);
    EXPECT_EQ(Dm().GetNinjaInfo(2), nullptr);
    // Level 3 is a valid row, but reading stops at the damaged one and never gets there.
    EXPECT_EQ(Dm().GetNinjaInfo(3), nullptr);
    EXPECT_EQ(Dm().GetMaxNinjaLevel(), 1);
}

TEST_F(DataTest, AMissingTableKeepsTheGameLoadingAndNamesTheFile) {
    auto tables = MinimalTables();
    tables.erase("Table_Shop");
    WriteTables(tables);
    LogCapture log;
    // A missing file is logged twice: once as a file that does not exist, checked through the
    // capture below, and once as a table that cannot be read. LastError() holds the second.
    ExpectErrorLine("Table_Shop.csv: cannot be read");
    EXPECT_EQ(Load(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no file Table/Table_Shop"));
    EXPECT_EQ(Dm().LastError().file, "Table/Table_Shop.csv");
    // There is no row to blame, so the line stays 0.
    EXPECT_EQ(Dm().LastError().line, 0);
    EXPECT_NE(Dm().LastError().text.find("Table_Shop.csv: cannot be read"), std::string::npos);
    EXPECT_NE(Dm().GetNinjaInfo(1), nullptr);  // loading went on with the tables after it
    EXPECT_NE(Dm().GetLanguageWord(22, 1), nullptr);
}

TEST_F(DataTest, ABlankLineEndsATableWithAWarningAndLoadingFinishes) {
    auto tables = MinimalTables();
    tables["Table_Language"] =
        "ID,KOR,ENG,KOR_Font,ENG_Font\n"
        "22,가,a,44,44\n"
        "\n"
        "23,나,b,44,44\n";
    WriteTables(tables);
    LogCapture log;
    EXPECT_EQ(Load(), 1);
    EXPECT_NE(Dm().GetLanguageWord(22, 0), nullptr);
    EXPECT_EQ(Dm().GetLanguageWord(23, 0), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Table_Language.csv line 3: the first field is empty"));
}

TEST_F(DataTest, ATableSavedAsCp949LoadsTheSameKoreanText) {
    auto tables = MinimalTables();
    // Has to be a copy: the erase below destroys the string in the map.
    const std::string language = tables["Table_Language"];
    tables.erase("Table_Language");
    WriteTables(tables);
    // Writes the same table as CP949 bytes. It was erased from the map first so that WriteTables()
    // puts no UTF-8 version in its place.
    WriteRaw("Table_Language", engine::Utf8ToCp949(language));
    LogCapture log;
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(Dm().GetLanguageWord(22, 0)->Text, "구매할 수 없어요.");
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

TEST_F(DataTest, BadBytesAreReplacedAndTheirLineIsNamed) {
    auto tables = MinimalTables();
    tables.erase("Table_Language");
    WriteTables(tables);
    // 0xFF starts no CP949 character.
    WriteRaw("Table_Language", "ID,KOR,ENG,KOR_Font,ENG_Font\n22,a,b,44,44\n23,\xFF,c,44,44\n");
    LogCapture log;
    ASSERT_EQ(Load(), 1);
    // These three bytes are U+FFFD in UTF-8. The text is exactly that one character, so the bad
    // byte did not swallow the comma after it and the columns stayed aligned.
    EXPECT_EQ(Dm().GetLanguageWord(23, 0)->Text, "\xEF\xBF\xBD");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Table_Language.csv line 3: bytes that are not valid CP949"));
}

TEST_F(DataTest, ALaterLoadFilesNothingTwiceAndFinishesAtOnce) {
    WriteTables(MinimalTables());
    ASSERT_EQ(Load(), 1);
    fs::remove_all(dir / "Table");  // proves nothing is read again
    EXPECT_EQ(Load(), 1);
    // Filing the rows a second time would give 4 here.
    EXPECT_EQ(Dm().UpgradeList.Find(UpgradeDef::NinjaSeedUpgrade)->size(), 2u);
}

TEST_F(DataTest, ALaterLoadAfterAFailureNeverFinishes) {
    auto tables = MinimalTables();
    tables.erase("Table_Skill");
    WriteTables(tables);
    ExpectErrorLine("Table_Skill");  // the missing table, at the first load
    ASSERT_EQ(Load(), 0);
    // The files are all in place again, but the failure belongs to the instance: without a reset,
    // the second Load() repeats the old error as a warning and does not finish.
    WriteTables(MinimalTables());
    // Capturing starts after the first load, so the warning found below can only come from the
    // second.
    LogCapture log;
    EXPECT_EQ(Load(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Table_Skill.csv: cannot be read"));
    // The tables that did load the first time are not filed again either.
    EXPECT_EQ(Dm().UpgradeList.Find(UpgradeDef::NinjaSeedUpgrade)->size(), 2u);
}

}  // namespace
