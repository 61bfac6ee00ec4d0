// The rise table (the mark-priced upgrades) is read like the seven game tables: by position within
// its kind, and a bad cell or a missing file stops loading with the same kind of error.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/core/Log.h"

using data_test::DataTest;

// Writes two rows of kind 2 with a row of kind 1 between them, then checks that each kind counts
// its own positions. StartField finds the third data row as its level 2, SeedGenerator has nothing
// at position 2, and StartSeedLevel has no rows at all.
TEST_F(DataTest, TheRiseTableFilesItsLevelsByKindAndItsErrorsStopLoadingLikeTheOthers) {
    auto tables = data_test::MinimalTables();
    tables["Table_Rise"] =
        "Type,Name_KOR,Name_ENG,Level,Price,Value\n"
        "2,넓은 시작 필드,Larger field,1,0,0\n"
        "1,빠른 씨앗,Faster seeds,1,0,0\n"
        "2,넓은 시작 필드,Larger field,2,6,1\n";
    WriteTables(tables);
    ASSERT_EQ(Load(), 1) << DataManager::instance()->LastError().text;
    const DataManager* dm = DataManager::instance();
    EXPECT_EQ(dm->GetRiseUpgradeItemCount(RiseUpgradeDef::StartField), 2);
    ASSERT_NE(dm->GetRiseUpgradeItem(RiseUpgradeDef::StartField, 2), nullptr);
    EXPECT_EQ(dm->GetRiseUpgradeItem(RiseUpgradeDef::StartField, 2)->Price, 6);
    EXPECT_EQ(dm->GetRiseUpgradeItem(RiseUpgradeDef::StartField, 2)->Name[kLanguageEnglish], "Larger field");
    EXPECT_EQ(dm->GetRiseUpgradeItem(RiseUpgradeDef::StartSeedLevel, 1), nullptr);
    EXPECT_EQ(dm->GetRiseUpgradeItem(RiseUpgradeDef::SeedGenerator, 2), nullptr);
}

TEST_F(DataTest, ABadRiseRowOrAMissingRiseTableKeepsTheGameOnTheLoadingScreen) {
    struct Case {
        const char* text;  // nullptr: the file is missing
        const char* error;
    };
    // The cases cover a bad cell, a header without Price, noticed at the first data row, and no
    // file at all.
    const Case cases[] = {
        {"Type,Name_KOR,Name_ENG,Level,Price,Value\n1,a,b,1,lots,0\n", "Table_Rise.csv line 2: column Price is not"},
        {"Type,Name_KOR,Name_ENG,Level,Value\n1,a,b,1,0\n", "Table_Rise.csv line 2: column Price is missing from the header"},
        {nullptr, "Table_Rise.csv: cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Earlier cases leave a failed instance, reader state and files behind. The folder is
        // emptied as well, since WriteTables() is given no Table_Rise in the last case and the
        // file of the case before it would otherwise still be found.
        DataManager::ResetInstanceForTests();
        CSVReader::ResetForTests();
        data_test::fs::remove_all(dir / "Table");
        data_test::fs::create_directories(dir / "Table");
        auto tables = data_test::MinimalTables();
        if (c.text) tables["Table_Rise"] = c.text;
        else tables.erase("Table_Rise");
        WriteTables(tables);
        ExpectErrorLine(c.error);
        // A missing file logs a second error of its own, which has to be expected too.
        if (!c.text) ExpectErrorLine("no file Table/Table_Rise");
        EXPECT_EQ(Load(), 0);
        EXPECT_NE(DataManager::instance()->LastError().text.find(c.error), std::string::npos)
            << DataManager::instance()->LastError().text;
        EXPECT_FALSE(DataManager::instance()->IsLoaded());
    }
}
