// The field from the runner's side: create ninjas until the field is full, then fuse two.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::ScratchDir;

namespace {

std::map<int, int> LevelsById(const nlohmann::json& dump) {
    std::map<int, int> levels;
    for (const auto& n : dump["game"]["ninjas"]) levels[n["id"].get<int>()] = n["level"].get<int>();
    return levels;
}

}  // namespace

TEST(Field, CreatingUntilFullThenDraggingOneOntoItsTwinFusesThem) {
    auto dir = ScratchDir("field");
    // Five seeds are stored at the first start; the sixth grows in 10 s.
    auto full = RunGame(dir,
                        "wait 2\n"
                        "tap-object Logo/GameStart\n"
                        "wait 1.5\n"
                        "tap-object OnCreateNinja\ntap-object OnCreateNinja\ntap-object OnCreateNinja\n"
                        "tap-object OnCreateNinja\ntap-object OnCreateNinja\n"
                        "wait 11\n"
                        "tap-object OnCreateNinja\n"
                        "tap-object OnCreateNinja\n"  // the field is full: refused with an alert
                        "frames 12\n"
                        "dump DUMP\n",
                        "--seed 1 --lang en");
    ASSERT_EQ(full.exitCode, 0) << full.output;
    const auto& game = full.dump["game"];
    ASSERT_EQ(game["ninjas"].size(), game["popMax"].get<size_t>()) << game.dump();
    EXPECT_FALSE(game["alert"].get<std::string>().empty()) << "the full-field alert";
    EXPECT_EQ(game["seeds"], 0);

    // Two ninjas of one level, from the state the first run saved.
    std::map<int, int> levels = LevelsById(full.dump);
    int from = 0, onto = 0;
    for (auto& [id, lv] : levels)
        for (auto& [other, olv] : levels)
            if (!from && id != other && lv == olv) {
                from = id;
                onto = other;
            }
    ASSERT_TRUE(from && onto) << game.dump();

    auto fused = RunGame(dir,
                         "wait 2\n"
                         "tap-object Logo/GameStart\n"
                         "wait 1.5\n"
                         "drag-ninja " + std::to_string(from) + " " + std::to_string(onto) + "\n"
                         "wait 0.5\n"
                         "dump DUMP\n",
                         "--seed 1 --lang en");
    ASSERT_EQ(fused.exitCode, 0) << fused.output;
    std::map<int, int> after = LevelsById(fused.dump);
    EXPECT_EQ(after.count(from), 0u) << "the dropped ninja is gone";
    EXPECT_EQ(after.at(onto), levels.at(onto) + 1);
    EXPECT_EQ(after.size(), levels.size() - 1);
    // The saved list follows: the survivor's new level, no entry for the dropped one.
    const std::string saved = fused.dump["prefs"]["Ninja"];
    EXPECT_NE(saved.find(std::to_string(onto) + ":" + std::to_string(levels.at(onto) + 1) + ":"), std::string::npos)
        << saved;
    std::string dropped = "&";  // built in steps: g++ 12 warns falsely on "literal" + temporary
    dropped += std::to_string(from);
    dropped += ":";
    EXPECT_EQ(saved.find(dropped), std::string::npos) << saved;
}

TEST(Field, DragNinjaWithAnUnknownIdStopsTheRun) {
    auto dir = ScratchDir("drag-bad");
    auto run = RunGame(dir, "wait 2\ndrag-ninja 41 42\n");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("no ninja with id 41"), std::string::npos) << run.output;
}

TEST(Field, ASeededRunEndsInTheSameStateEveryTime) {
    const std::string script =
        "wait 2\ntap-object Logo/GameStart\nwait 1.5\n"
        "tap-object OnCreateNinja\ntap-object OnCreateNinja\ntap-object OnCreateNinja\n"
        "wait 120\n"
        "dump DUMP\n";
    auto first = RunGame(ScratchDir("det-1"), script, "--seed 7");
    auto second = RunGame(ScratchDir("det-2"), script, "--seed 7");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(first.dump["game"], second.dump["game"]);
    // The first run's wall-clock time is the one value a seed does not fix.
    first.dump["prefs"].erase("FirstGameTime");
    second.dump["prefs"].erase("FirstGameTime");
    EXPECT_EQ(first.dump["prefs"], second.dump["prefs"]);
    EXPECT_FALSE(first.dump["game"]["shurikens"].empty()) << "the ninjas were at work";
}

TEST(Field, ASavedMirroredFieldPutsNinjasOnTheRightThrowingLeft) {
    auto run = RunGame(ScratchDir("mirrored"),
                       "pref-int NinjaRotate -1\n"
                       "wait 2\ntap-object Logo/GameStart\nwait 1.5\n"
                       "tap-object OnCreateNinja\ntap-object OnCreateNinja\n"
                       "wait 5\n"
                       "dump DUMP\n",
                       "--seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& game = run.dump["game"];
    ASSERT_EQ(game["ninjas"].size(), 2u);
    float ninjaX = -100;
    for (const auto& n : game["ninjas"]) {
        EXPECT_GT(n["x"].get<float>(), 0) << "the ninja area is mirrored to the right";
        ninjaX = std::max(ninjaX, n["x"].get<float>());
    }
    ASSERT_FALSE(game["enemies"].empty());
    for (const auto& e : game["enemies"]) EXPECT_LT(e["x"].get<float>(), 0) << "the enemies stand on the left";
    ASSERT_FALSE(game["shurikens"].empty());
    for (const auto& s : game["shurikens"]) EXPECT_LT(s["x"].get<float>(), ninjaX + 0.01f) << "thrown towards -x";
    // Positions are saved local to the mirrored field object: negative x, as in the normal field.
    std::stringstream saved(run.dump["prefs"]["Ninja"].get<std::string>());
    std::string entry;
    while (std::getline(saved, entry, '&')) {
        const size_t x = entry.find(':', entry.find(':') + 1) + 1;
        EXPECT_EQ(entry[x], '-') << entry;
    }
}
