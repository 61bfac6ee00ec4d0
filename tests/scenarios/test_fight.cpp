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
    auto dir = ScratchDir("app");
    const auto shot = dir / "frame.png";
    // One back key opens the exit popup and a second one closes it, with a dump after each. The
    // clock then jumps 86400 s, one day, once the app has resumed, and 11 s of play follow before
    // the last dump.
    auto run = RunGame(dir,
                       "wait 2\ntap-object Logo/GameStart\nwait 1.5\n"
                       "key back\nframes 1\ndump DUMP.exit\n"
                       "key back\nwait 0.5\ndump DUMP.closed\n"
                       "pause-app\nwait 1\nresume-app\nclock 86400\nwait 11\n"
                       "screenshot " + shot.string() + "\n"
                       "dump DUMP\n",
                       "--seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto exit = Read(dir / "dump.json.exit")["game"];
    EXPECT_EQ(exit["currentPopup"], "PopupExit") << "the back key with nothing open asks to leave";
    EXPECT_EQ(exit["paused"], true);
    const auto closed = Read(dir / "dump.json.closed");
    EXPECT_TRUE(closed["game"]["currentPopup"].is_null());
    EXPECT_EQ(closed["game"]["paused"], false);
    // Back from the background a day later: play goes on where it was and nothing is paid for it.
    const auto& game = run.dump["game"];
    EXPECT_EQ(game["started"], true);
    EXPECT_EQ(game["paused"], false);
    // Gold equal to that before the pause shows that the day away paid nothing.
    EXPECT_EQ(game["gold"], closed["game"]["gold"]);
    EXPECT_EQ(game["enemyLevel"], 1);
    std::ifstream png(shot, std::ios::binary);
    // A PNG begins with an 8-byte signature, then the first chunk's 4-byte length and 4-byte type,
    // then width and height of 4 bytes each, which makes 24.
    char header[24] = {};
    ASSERT_TRUE(png.read(header, sizeof header)) << "no screenshot";
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    // PNG numbers have their highest byte first. The height 1920 is stored as 00 00 07 80, and 7 *
    // 256 + 128 = 1920. Without the unsigned casts the byte 80 could be read as -128 and spoil the
    // sum.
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
