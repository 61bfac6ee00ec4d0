// Upgrades and skills from the runner's side: gold earned in the fight goes into the upgrade list
// (a gold and a diamond price), the rage and speed skills run, and the state document shows the
// saved levels, what was spent and the skills' flags and cool-downs.
#include <gtest/gtest.h>

#include <fstream>

#include "support/RunGame.h"

using testing_support::ObjectAt;
using testing_support::RunGame;
using testing_support::ScratchDir;

namespace {

nlohmann::json Read(const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(file)); }

// Three saved level-3 ninjas and three planted seeds fight for 80 s; ten diamonds and 100 gold to
// start with.
constexpr const char* kScript =
    "pref-int Diamond 10\n"
    "pref-int Gold 100\n"
    "pref-string Ninja 1:3:-3.5:1.5&2:3:-2.5:0.5&3:3:-3.5:-0.5&\n"
    "wait 2\ntap-object Logo/GameStart\nwait 1.5\n"
    "tap-object OnCreateNinja\ntap-object OnCreateNinja\ntap-object OnCreateNinja\n"
    "wait 80\n"
    "tap-object MenuButtons/OnUpgrade\nwait 0.5\n"
    "dump DUMP.before\n"
    "tap-object PopupUpgrade/Item_2/OnUpgrade\n"    // seed storage: more gold than the fight paid
    "tap-object PopupUpgrade/Item_7/OnUpgrade\n"    // critical chance, diamonds (far down the list)
    "tap-object PopupUpgrade/Item_12/OnUpgrade\n"   // attack power, gold
    "dump DUMP.bought\n"
    "tap-object PopupUpgrade/OnClose\nwait 0.5\n"
    "tap-object SkillButtons/Rage\ntap-object SkillButtons/Acc\n"
    "wait 2\ndump DUMP.running\n"
    "tap-object SkillButtons/Rage\n"               // running: not restarted (the cool-down below)
    "wait 10\ndump DUMP\n";

}  // namespace

TEST(Upgrades, GoldFromTheFightBuysLevelsAndTheSkillsRunThenCoolDown) {
    auto dir = ScratchDir("upgrades");
    auto run = RunGame(dir, kScript, "--seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto before = Read(dir / "dump.json.before");
    const auto bought = Read(dir / "dump.json.bought");
    const auto running = Read(dir / "dump.json.running");
    const int gold = before["game"]["gold"];
    ASSERT_GE(gold, 250 + 60) << "the fight should pay for attack power and a speed skill";
    ASSERT_LT(gold, 510) << "and leave seed storage beyond the wallet";
    EXPECT_EQ(before["game"]["currentPopup"], "PopupUpgrade");

    // Seed storage (510) unaffordable and not bought; critical chance 5 diamonds, attack power 250 gold.
    EXPECT_EQ(bought["prefs"]["Upgrade"], "7:2&12:2&");
    EXPECT_EQ(bought["game"]["gold"], gold - 250) << "the popup pauses the fight: nothing else moved the gold";
    EXPECT_EQ(bought["game"]["diamond"], before["game"]["diamond"].get<int>() - 5);
    EXPECT_EQ(bought["game"]["maxSeeds"], before["game"]["maxSeeds"]) << "the refused storage changed nothing";
    const std::string row12 = "Canvas/PopupUpgrade/Panel/Scroll/Content/Item_12";
    EXPECT_EQ(ObjectAt(bought, row12 + "/itemLevel")["text"], "3");
    EXPECT_EQ(ObjectAt(bought, row12 + "/OnUpgrade/itemCost")["text"], "272");
    // The badge counts exactly the rows whose buy button the wallet can pay now.
    int payable = 0;
    for (const auto& o : bought["objects"]) {
        const std::string path = o["path"];
        if (path.find("/Content/Item_") != std::string::npos && path.ends_with("/OnUpgrade") && o["interactable"] == true)
            ++payable;
    }
    EXPECT_EQ(ObjectAt(bought, "Canvas/MenuButtons/OnUpgrade/UpgradeCount/UpgradeCountText")["text"],
              std::to_string(payable));

    // Rage (3 diamonds) and Acc (60 gold) run with their strokes; the second Rage tap cost nothing.
    const auto& skills = running["game"]["skills"];
    EXPECT_EQ(skills["rage"]["running"], true);
    EXPECT_EQ(skills["acc"]["running"], true);
    EXPECT_EQ(skills["focus"]["running"], false);
    EXPECT_EQ(skills["rage"]["coolTime"], 89);
    EXPECT_EQ(skills["acc"]["coolTime"], 89);
    EXPECT_EQ(ObjectAt(running, "Canvas/SkillButtons/Rage/ActiveStroke")["active"], true);
    EXPECT_EQ(ObjectAt(running, "Canvas/SkillButtons/Rage/Timer")["text"], "7") << "10 s, 2 s in";
    EXPECT_EQ(running["game"]["diamond"], bought["game"]["diamond"].get<int>() - 3);

    // Ten seconds later both ended (9 s after they started) and cool down, the time label hidden.
    const auto& after = run.dump["game"]["skills"];
    for (const char* name : {"rage", "acc"}) {
        EXPECT_EQ(after[name]["running"], false) << name;
        EXPECT_EQ(after[name]["coolingDown"], true) << name;
        EXPECT_NEAR(after[name]["coolLeft"].get<float>(), 89 - 3, 0.5) << name;
    }
    EXPECT_EQ(ObjectAt(run.dump, "Canvas/SkillButtons/Rage/Timer")["active"], false);
    EXPECT_EQ(ObjectAt(run.dump, "Canvas/SkillButtons/Rage/ActiveStroke")["active"], false);
    EXPECT_EQ(run.dump["prefs"]["Upgrade"], "7:2&12:2&");
}
