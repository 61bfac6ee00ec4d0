// The fight from the runner's side: a fresh start through the first boss kill, a boss that runs
// out of time and is beaten in the video's bonus time, and the runner's app and clock commands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::ScratchDir;

namespace {

// The first minute of a new player: start, plant the five stored seeds, let the ninjas fight.
constexpr const char* kFirstMinute =
    "wait 2\ntap-object Logo/GameStart\nwait 1.5\n"
    "tap-object OnCreateNinja\ntap-object OnCreateNinja\ntap-object OnCreateNinja\n"
    "tap-object OnCreateNinja\ntap-object OnCreateNinja\n";

nlohmann::json Read(const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(file)); }

}  // namespace

// The dump after 8 s catches the first wave still alive; 40 s later the boss has to be dead and
// the level raised, both in the live game and in the prefs.
TEST(Fight, AFreshStartKillsTheFirstBossAndSavesTheNextLevel) {
    auto dir = ScratchDir("first-boss");
    auto run = RunGame(dir, std::string(kFirstMinute) + "wait 8\ndump DUMP.wave\nwait 40\ndump DUMP\n", "--seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto wave = Read(dir / "dump.json.wave")["game"];
    // An empty list would let the loop below pass without checking an enemy.
    ASSERT_FALSE(wave["enemies"].empty());
    for (const auto& e : wave["enemies"]) {
        EXPECT_EQ(e["level"], 1);
        EXPECT_GT(e["x"].get<float>(), 0) << "the enemies stand on the right";
        EXPECT_LE(e["hp"].get<float>(), e["maxHp"].get<float>());
    }
    const auto& game = run.dump["game"];
    EXPECT_EQ(run.dump["prefs"]["Enemy"], 2);
    EXPECT_EQ(game["enemyLevel"], 2);
    EXPECT_EQ(game["bossMode"], false);
    EXPECT_GT(game["gold"].get<int>(), 0) << "kills paid gold";
    EXPECT_EQ(run.dump["prefs"]["Gold"], game["gold"]);
}

TEST(Fight, ABossThatRunsOutOfTimeIsBeatenInTheBonusTimeOfAWatchedVideo) {
    // Two level-1 ninjas are too few for the first boss's 30 s, enough with the bonus.
    auto dir = ScratchDir("boss-bonus");
    // The ninja list holds entries of id, level, x and y, closed by '&', and is set before the
    // first wait so that the game starts from it. After 53 s the boss's time is up and the offer
    // is open; accepting it plays the video, and the 18 s that follow cover the video and the
    // kill.
    auto run = RunGame(dir,
                       "pref-string Ninja 1:1:-3.5:0&2:1:-3.5:-2&\n"
                       "ads watch\n"
                       "wait 2\ntap-object Logo/GameStart\nwait 1.5\n"
                       "wait 53\n"
                       "dump DUMP.offer\n"
                       "tap-object PopupCheckAds/OnOk\n"
                       "wait 18\n"
                       "dump DUMP\n",
                       "--seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto offer = Read(dir / "dump.json.offer")["game"];
    EXPECT_EQ(offer["currentPopup"], "PopupCheckAds");
    EXPECT_EQ(offer["bossMode"], true);
    EXPECT_EQ(offer["paused"], true);
    // Has to hold before the first entry is read below.
    ASSERT_EQ(offer["enemies"].size(), 1u);
    EXPECT_EQ(offer["enemies"][0]["boss"], true);
    // The boss is still alive at the offer, so the kill seen in the final dump belongs to the
    // bonus time.
    EXPECT_GT(offer["enemies"][0]["hp"].get<float>(), 0);
    const auto& game = run.dump["game"];
    EXPECT_EQ(run.dump["prefs"]["Enemy"], 2) << "killed within the bonus time";
    EXPECT_EQ(game["bossMode"], false);
    EXPECT_EQ(game["paused"], false);
    EXPECT_TRUE(game["currentPopup"].is_null());
}

TEST(Fight, TheBackKeyTheAppPauseTheClockAndScreenshotsFromAScript) {
    // A field that earns (two ninjas, four more planted, the store below its top), so that a day
    // in the background that paid anything would show in the gold or the seeds; the same run
    // without the day is the measure of what play alone brings.
    auto play = [](const std::string& name, bool dayAway) {
        auto dir = ScratchDir(name);
        const std::string script =
            "pref-string Ninja 1:1:-3.5:0&2:1:-3.5:-2&\n"
            "wait 2\ntap-object Logo/GameStart\nwait 1.5\n"
            "tap-object OnCreateNinja\ntap-object OnCreateNinja\n"
            "tap-object OnCreateNinja\ntap-object OnCreateNinja\nwait 20\n"
            "key back\nframes 1\ndump DUMP.exit\n"
            "key back\nwait 0.5\ndump DUMP.closed\n"
            "pause-app\nwait 1\n" +
            std::string(dayAway ? "clock 86400\n" : "") +
            "resume-app\nwait 11\n"
            "screenshot " + (dir / "frame.png").string() + "\n"
            "dump DUMP\n";
        return std::make_pair(dir, RunGame(dir, script, "--seed 1"));
    };
    auto [dir, run] = play("app", true);
    auto [stayDir, stay] = play("app-stay", false);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(stay.exitCode, 0) << stay.output;
    const auto exit = Read(dir / "dump.json.exit")["game"];
    EXPECT_EQ(exit["currentPopup"], "PopupExit") << "the back key with nothing open asks to leave";
    EXPECT_EQ(exit["paused"], true);
    const auto closed = Read(dir / "dump.json.closed");
    EXPECT_TRUE(closed["game"]["currentPopup"].is_null());
    EXPECT_EQ(closed["game"]["paused"], false);
    ASSERT_GT(closed["game"]["gold"].get<int>(), 0) << "the field earns";
    ASSERT_LT(closed["game"]["seeds"].get<int>(), closed["game"]["maxSeeds"].get<int>()) << "the store has room";
    // Back from the background a day later: play goes on where it was and nothing is paid for it.
    const auto& game = run.dump["game"];
    EXPECT_EQ(game["started"], true);
    EXPECT_EQ(game["paused"], false);
    EXPECT_TRUE(game["currentPopup"].is_null());
    EXPECT_GT(game["gold"].get<int>(), closed["game"]["gold"].get<int>()) << "play went on";
    EXPECT_EQ(game["gold"], stay.dump["game"]["gold"]) << "the day away paid no gold";
    EXPECT_EQ(game["diamond"], stay.dump["game"]["diamond"]);
    EXPECT_EQ(game["seeds"], stay.dump["game"]["seeds"]) << "nor seeds";
    EXPECT_EQ(game["enemyLevel"], stay.dump["game"]["enemyLevel"]);
    std::ifstream png(dir / "frame.png", std::ios::binary);
    char header[24] = {};
    ASSERT_TRUE(png.read(header, sizeof header)) << "no screenshot";
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) | (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 1080u);
    EXPECT_EQ(be32(20), 1920u);
}

TEST(Fight, TheSampleScriptPlantsFiveSeedsThatHatchIntoNinjas) {
    // The packaged data folder of the build tree sits beside tests/.
    const char* assets = std::getenv("SR_TEST_ASSETS");
    // The script is looked up next to the assets folder, so the variable must not end in a slash,
    // or parent_path would yield the assets folder itself. When unset, the path is relative to the
    // working directory.
    std::ifstream file(std::filesystem::path(assets ? assets : "assets").parent_path() / "tests/scenarios/start.txt");
    ASSERT_TRUE(file) << "tests/scenarios/start.txt";
    std::stringstream script;
    script << file.rdbuf();
    std::string text = script.str();
    // Sends the sample's dump to the file RunGame reads back. The 6 is the length of "dump -"; if
    // the sample lacks that text, replace throws and the test fails.
    text.replace(text.find("dump -"), 6, "dump DUMP");
    auto run = RunGame(ScratchDir("sample-start"), text, "--seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& game = run.dump["game"];
    ASSERT_EQ(game["ninjas"].size(), 5u);
    for (const auto& n : game["ninjas"]) EXPECT_EQ(n["hatched"], true);
    EXPECT_EQ(game["seeds"], 0);
    EXPECT_FALSE(game["enemies"].empty());
}
