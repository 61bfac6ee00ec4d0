// Fixture of the data tests: a clean engine, a fresh catalogue and a private data folder that a
// test fills with table files.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "data/CSVReader.h"
#include "data/DataManager.h"
#include "engine/core/Application.h"
#include "support/CleanGameTest.h"

namespace data_test {

namespace fs = std::filesystem;

inline const std::string kBom = "\xEF\xBB\xBF";

// Small, valid tables: each test damages or replaces the one it is about.
inline std::map<std::string, std::string> MinimalTables() {
    return {
        {"Table_Ninja",
         "Level,Name_KOR,Name_ENG,Prefab,ShurikenPrefab,Damage,Critical,Attacktime\n"
         "1,견습생,Apprentice,Prefabs/Ninja/Ninja_01,Prefabs/Weapon/Shuriken_01,10,0,1\n"
         "2,수련생,Novice,Prefabs/Ninja/Ninja_02,Prefabs/Weapon/Shuriken_01,22.5,0,0.99\n"},
        {"Table_Enemy",
         "Level,Boss,Name_KOR,Name_ENG,Prefab,HP,GoldMin,GoldMax,Diamond,DiamondProb,CreateCount,UI_PosX,UI_PosY,"
         "UI_ScaleX,UI_ScaleY,Time,HitMove\n"
         "1,0,들쥐,Field Rat,Prefabs/Enemy/Enemy_01,30,4,7,1,3,10,0,1.2,1,1,0,0\n"
         "1,1,쥐 대장,Rat King,Prefabs/Enemy/Boss_01,750,68,83,2,100,0,0,2.1,1.6,1.3,30,20\n"},
        {"Table_Upgrade",
         "Name_KOR,Name_ENG,Type,Level,Pricetype,Price,Amount,Value,Value2,Sprite,Unit\n"
         "씨앗 레벨,Seed level,1,1,2,0,1,1,0,Sprites/Upgrade/Upgrade_01,\n"
         "씨앗 레벨,Seed level,1,2,2,400,1,2,0,Sprites/Upgrade/Upgrade_01,\n"},
        {"Table_Shop",
         "Idx,Name_KOR,Name_ENG,Level,Pricetype,Price,ItemType,Amount,CoolTime,Show\n"
         "1,다이아 한 줌,Handful of diamonds,1,11,0,1,10,600,1\n"},
        {"Table_Acheive",
         "Type,Name_KOR,Name_ENG,Level,TargetID,RecordType,Amount,RewardType,RewardAmount\n"
         "1,레벨 1 보스 처치,Defeat the level 1 boss,1,0,1,1,1,5\n"},
        {"Table_Skill",
         "Skill,Level,PriceType,Price,CoolTime\n"
         "1,1,1,3,89\n"},
        {"Table_Language",
         "ID,KOR,ENG,KOR_Font,ENG_Font\n"
         "22,구매할 수 없어요.,Not enough to pay.,44,44\n"},
    };
}

class DataTest : public testing_support::CleanGameTest {
protected:
    void SetUp() override {
        CleanGameTest::SetUp();
        CSVReader::ResetForTests();
        DataManager::ResetInstanceForTests();
        std::string pattern = (fs::temp_directory_path() / "sr-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "Table");
        engine::Application::SetDataPath(dir.string());
    }
    void TearDown() override {
        engine::Application::SetDataPath("");
        DataManager::ResetInstanceForTests();
        std::error_code ec;
        fs::remove_all(dir, ec);
        CleanGameTest::TearDown();
    }

    // Writes Table/<name>.csv as the exact bytes given.
    void WriteRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream out(dir / "Table" / (name + ".csv"), std::ios::binary);
        out << bytes;
    }
    // Writes UTF-8 text behind a byte-order mark, as the shipped tables are saved.
    void WriteTable(const std::string& name, const std::string& text) const { WriteRaw(name, kBom + text); }
    void WriteTables(const std::map<std::string, std::string>& tables) const {
        for (const auto& [name, text] : tables) WriteTable(name, text);
    }

    // Loads the tables in the folder; returns how many times finish ran.
    int Load() {
        int finished = 0;
        DataManager::instance()->LoadGameTable([&] { ++finished; });
        return finished;
    }

    fs::path dir;
};

}  // namespace data_test
