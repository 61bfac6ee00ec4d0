// Rising again in the real game, headless: quick tables let a script beat the highest boss within
// a minute; the dumps show what the rise kept, what it reset and the marks it paid, and the marks
// survive a restart and a cloud round trip into a second install.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ModdedAssets.h"
#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::ScratchDir;

namespace {

nlohmann::json Read(const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(file)); }

// The shipped tables with two enemy levels whose minions and bosses fall at once.
std::filesystem::path QuickTables(const std::filesystem::path& where) {
    const auto assets = testing_support::ModdedAssets(where);
    std::ofstream(assets / "Table" / "Table_Enemy.csv", std::ios::binary | std::ios::trunc)
        << "\xEF\xBB\xBF"
           "Level,Boss,Name_KOR,Name_ENG,Prefab,HP,GoldMin,GoldMax,Diamond,DiamondProb,CreateCount,UI_PosX,UI_PosY,"
           "UI_ScaleX,UI_ScaleY,Time,HitMove\n"
           "1,0,들쥐,Field Rat,Prefabs/Enemy/Enemy_01,5,3,4,1,3,2,0,1.2,1,1,0,0\n"
           "1,1,쥐 대장,Rat King,Prefabs/Enemy/Boss_01,20,44,53,2,100,0,0,2.1,1.6,1.3,30,20\n"
           "2,0,들쥐 II,Field Rat II,Prefabs/Enemy/Enemy_01,5,3,5,1,3,2,0,1.2,1,1,0,0\n"
           "2,1,쥐 대장 II,Rat King II,Prefabs/Enemy/Boss_01,20,53,64,2,100,0,0,2.1,1.6,1.3,30,20\n";
    return assets;
}

std::string Script() {
    const char* assets = std::getenv("SR_TEST_ASSETS");
    std::ifstream file(std::filesystem::path(assets ? assets : "assets").parent_path() / "tests/scenarios/rise_again.txt");
    std::stringstream text;
    text << file.rdbuf();
    std::string script = text.str();
    for (const char* name : {"before", "popup", "after", "restarted"}) {
        const std::string from = std::string("dump rise-") + name + ".json";
        const std::size_t at = script.find(from);
        if (at != std::string::npos) script.replace(at, from.size(), std::string("dump DUMP.") + name);
    }
    return script;
}

}  // namespace

TEST(Rise, AScriptBeatsTheHighestBossRisesAndKeepsTheMarksThroughARestartAndTheCloud) {
    const auto dir = ScratchDir("rise");
    const auto assets = QuickTables(dir / "assets");
    const auto cloud = dir / "cloud";
    std::filesystem::create_directories(cloud);
    const std::string flags = "--scene 1 --seed 1 --assets " + assets.string() + " --cloud-dir " + cloud.string();
    const std::string script = Script();
    ASSERT_NE(script.find("dump DUMP.restarted"), std::string::npos) << "tests/scenarios/rise_again.txt";
    auto run = RunGame(dir, script, flags);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto before = Read(dir / "dump.json.before");
    const auto popup = Read(dir / "dump.json.popup");
    const auto after = Read(dir / "dump.json.after");
    const auto restarted = Read(dir / "dump.json.restarted");
    // The highest boss fell: the control is on show and the rise on offer.
    EXPECT_EQ(before["game"]["enemyLevel"], 2);
    EXPECT_EQ(before["game"]["rise"]["topBeaten"], true);
    EXPECT_EQ(before["game"]["rise"]["available"], true);
    const int offer = before["game"]["rise"]["offer"];
    EXPECT_EQ(offer, 1) << "1 + level 2 / 10 + ninja level 1 / 2";
    EXPECT_EQ(testing_support::ObjectAt(before, "Canvas/OpenRise")["active"], true);
    EXPECT_EQ(popup["game"]["currentPopup"], "PopupRise");
    EXPECT_GT(before["game"]["gold"].get<int>(), 0);
    EXPECT_GT(before["game"]["ninjas"].size(), 0u);

    // Reset: the field, the seeds, gold and the enemy level; kept: diamonds and records.
    EXPECT_EQ(after["game"]["enemyLevel"], 1);
    EXPECT_EQ(after["game"]["gold"], 0);
    EXPECT_EQ(after["game"]["ninjas"].size(), 0u);
    EXPECT_EQ(after["game"]["seeds"], 5);
    EXPECT_EQ(after["game"]["started"], true);
    EXPECT_EQ(after["game"]["diamond"], before["game"]["diamond"]);
    EXPECT_EQ(after["prefs"]["AchieveRecord"], before["prefs"]["AchieveRecord"]);
    EXPECT_EQ(after["game"]["rise"]["marks"], offer);
    EXPECT_EQ(after["game"]["rise"]["rises"], 1);
    EXPECT_EQ(after["game"]["rise"]["available"], false);
    EXPECT_EQ(after["prefs"]["RiseMarks"], offer);

    EXPECT_EQ(restarted["game"]["rise"]["marks"], offer) << "a restart keeps the marks";
    EXPECT_EQ(restarted["game"]["rise"]["rises"], 1);

    // A second install loads the slot: the marks come with it.
    const auto second = ScratchDir("rise-second");
    auto other = RunGame(second,
                         "wait 2\ntap-object Logo/GameStart\nwait 1.5\n"
                         "tap-object OpenOption\nwait 0.3\ntap-object PopupOption/OnLogin\nwait 0.3\n"
                         "tap-object PopupOption/OnDataLoad\nwait 0.2\n"
                         "tap-object SelectSavedGame/Item_1\nwait 0.3\ntap-object PopupCheckAds/OnOk\nwait 2.5\ndump DUMP\n",
                         flags);
    ASSERT_EQ(other.exitCode, 0) << other.output;
    EXPECT_EQ(other.dump["game"]["rise"]["marks"], offer);
    EXPECT_EQ(other.dump["game"]["rise"]["rises"], 1);
    EXPECT_EQ(other.dump["prefs"]["RiseCount"], 1);
    std::filesystem::remove_all(second);
    std::filesystem::remove_all(dir);
}
