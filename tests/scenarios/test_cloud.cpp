// Cloud save from the runner's side: sign in, save to a new slot, play on, load the slot back
// after the confirmation; then a second install (another data folder, the same slot folder)
// loads that progress. And the sample script of a load with a rewarded video ending in the
// half second between the confirmation and the rebuild.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::ScratchDir;

namespace {

// Starts a game from the logo and creates three ninjas, so the slot saved later holds a field that
// a fresh install would not have.
constexpr const char* kStart =
    "wait 2\ntap-object Logo/GameStart\nwait 1.5\n"
    "tap-object OnCreateNinja\ntap-object OnCreateNinja\ntap-object OnCreateNinja\nwait 3\n";
// Leaves the option popup open. The first run goes straight on to OnDataSave, while the second has
// to close the popup before kLoadFirstSlot, which opens it again itself.
constexpr const char* kSignIn = "tap-object OpenOption\nwait 0.3\ntap-object PopupOption/OnLogin\nwait 0.3\n";
// Item_1 is the first entry of the slot list, which is enough because the test saves a single
// slot. The last wait outlasts the half second between the confirmation and the rebuild, so a dump
// after it shows the rebuilt game.
constexpr const char* kLoadFirstSlot =
    "tap-object OpenOption\nwait 0.3\ntap-object PopupOption/OnDataLoad\nwait 0.2\n"
    "tap-object SelectSavedGame/Item_1\nwait 0.3\ntap-object PopupCheckAds/OnOk\nwait 2.5\n";

// A missing or malformed file makes parse throw, which fails the test, so callers check the run's
// exit code first to get its output in the message.
nlohmann::json Read(const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(file)); }

}  // namespace

TEST(Cloud, ASavedSlotLoadsBackHereAndInASecondInstallSharingTheSlotFolder) {
    auto dir = ScratchDir("cloud");
    const auto cloud = dir / "synced";
    std::filesystem::create_directories(cloud);
    // Both installs get these same flags, so they share one slot folder although their data
    // folders differ.
    const std::string flags = "--scene 1 --seed 1 --cloud-dir " + cloud.string();
    // Three dumps come out of this one run: DUMP.saved right after the save, DUMP.later after two
    // more ninja taps and 25 seconds of play, and plain DUMP after the load.
    auto run = RunGame(dir,
                       std::string(kStart) + kSignIn +
                           "tap-object PopupOption/OnDataSave\nwait 0.2\ntap-object SelectSavedGame/OnNewSlot\nwait 0.5\n"
                           "dump DUMP.saved\ntap-object PopupOption/OnClose\nwait 0.5\n"
                           "tap-object OnCreateNinja\ntap-object OnCreateNinja\nwait 25\ndump DUMP.later\n" +
                           kLoadFirstSlot + "dump DUMP\n",
                       flags);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto saved = Read(dir / "dump.json.saved");
    const auto later = Read(dir / "dump.json.later");
    ASSERT_EQ(saved["game"]["slots"].size(), 1u);
    const std::string slot = saved["game"]["slots"][0]["name"];
    EXPECT_EQ(slot.rfind("ShadowRiserSave_", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(cloud / (slot + ".json")));
    // Without this difference the comparisons below would pass even if the load did nothing.
    EXPECT_NE(later["prefs"]["Ninja"], saved["prefs"]["Ninja"]) << "play went on after the save";

    const auto& loaded = run.dump;
    for (const char* key : {"Ninja", "SeedCount"}) EXPECT_EQ(loaded["prefs"][key], saved["prefs"][key]) << key;
    EXPECT_EQ(loaded["game"]["enemyLevel"], saved["game"]["enemyLevel"]);
    EXPECT_EQ(loaded["game"]["gold"], saved["game"]["gold"]);
    EXPECT_EQ(loaded["game"]["ninjas"].size(), saved["game"]["ninjas"].size());
    EXPECT_EQ(loaded["game"]["started"], true);
    EXPECT_EQ(loaded["game"]["signedIn"], true);
    EXPECT_GT(loaded["game"]["analyticsEvents"].get<int>(), 0);
    // The progress of the moment before the load is kept as a backup.
    int backups = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir / "data" / "backups")) {
        ++backups;
        const auto doc = Read(f.path());
        EXPECT_EQ(doc["Ninja"], later["prefs"]["Ninja"]);
        // Play can still earn gold between the later dump and the confirmation, so the backup may
        // hold more than that dump but not less.
        EXPECT_GE(doc["Gold"].get<int>(), later["game"]["gold"].get<int>());
    }
    EXPECT_EQ(backups, 1);

    auto second = ScratchDir("cloud-second");
    // This install taps no OnCreateNinja, so a matching ninja list can only have come from the
    // slot.
    auto other = RunGame(second, std::string("wait 2\ntap-object Logo/GameStart\nwait 1.5\n") + kSignIn +
                                     "tap-object PopupOption/OnClose\nwait 0.5\n" + kLoadFirstSlot + "dump DUMP\n",
                         flags);
    ASSERT_EQ(other.exitCode, 0) << other.output;
    for (const char* key : {"Ninja", "SeedCount"}) EXPECT_EQ(other.dump["prefs"][key], saved["prefs"][key]) << key;
    EXPECT_EQ(other.dump["game"]["gold"], saved["game"]["gold"]);
    EXPECT_EQ(other.dump["game"]["ninjas"].size(), saved["game"]["ninjas"].size());
    // Removed only at the very end because the slot folder lies inside dir and the second run
    // reads it. A failed ASSERT returns earlier and leaves both folders for inspection.
    std::filesystem::remove_all(second);
    std::filesystem::remove_all(dir);
}

TEST(Cloud, TheVideoScriptKeepsTheLoadedBalanceExactlyWhenAVideoEndsBeforeTheRebuild) {
    // The packaged data folder of the build tree sits beside tests/.
    const char* assets = std::getenv("SR_TEST_ASSETS");
    // With SR_TEST_ASSETS at build/assets this opens build/tests/scenarios/cloud_load_video.txt.
    // The fallback "assets" has an empty parent, so the path is then relative to the working
    // directory.
    std::ifstream file(std::filesystem::path(assets ? assets : "assets").parent_path() /
                       "tests/scenarios/cloud_load_video.txt");
    ASSERT_TRUE(file) << "tests/scenarios/cloud_load_video.txt";
    std::stringstream script;
    script << file.rdbuf();
    std::string text = script.str();
    // The sample script names its own dump files; pointing them at DUMP puts them in the scratch
    // folder, where Read looks for them.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"dump cloud-load-before.json", "dump DUMP.before"},
                                   {"dump cloud-load-window.json", "dump DUMP.window"},
                                   {"dump -", "dump DUMP"}}) {
        ASSERT_NE(text.find(from), std::string::npos) << from;
        // Replaces the first occurrence only, so the script has to contain each of these dump
        // commands once.
        text.replace(text.find(from), from.size(), to);
    }
    auto dir = ScratchDir("cloud-video");
    std::filesystem::create_directories(dir / "synced");
    auto run = RunGame(dir, text, "--scene 1 --seed 1 --cloud-dir " + (dir / "synced").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto before = Read(dir / "dump.json.before");
    const auto window = Read(dir / "dump.json.window");
    EXPECT_EQ(before["game"]["diamond"], 60) << "the wallet differs from the slot before the load";
    // Still in the window: the rebuild has not run, the video has ended and said it pays nothing.
    EXPECT_EQ(window["game"]["started"], false);
    EXPECT_EQ(testing_support::ObjectAt(window, "Canvas/Loading")["active"], true);
    EXPECT_EQ(window["game"]["alert"], "The video ended after a saved game was loaded: it pays nothing");
    // The stored balance must equal the slot's both before and after the rebuild; a video reward
    // added at either point would move it off 777 or 55.
    for (const nlohmann::json& dump : {window, run.dump}) {
        EXPECT_EQ(dump["prefs"]["Gold"], 777);
        EXPECT_EQ(dump["prefs"]["Diamond"], 55);
    }
    const auto& game = run.dump["game"];
    EXPECT_EQ(game["started"], true);
    EXPECT_EQ(game["gold"], 777) << "the loaded balance exactly";
    EXPECT_EQ(game["diamond"], 55);
    EXPECT_FALSE(run.dump["prefs"].contains("ShopItemTime_10")) << "the unpaid video's item is not spent";
    std::filesystem::remove_all(dir);
}
