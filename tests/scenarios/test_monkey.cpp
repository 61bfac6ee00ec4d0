// The monkey from the outside: the same seed gives the same run, a broken invariant stops it with
// its script, the shrinker cuts that script, a restart keeps the progress; and every fault it
// found, as the cut script it became, replayed with the monkey's invariants.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::ScratchDir;

namespace {

std::string Exe() {
    const char* build = std::getenv("SR_BUILD_DIR");
    return std::string(build ? build : "build") + "/shadow-riser";
}

std::string ReadText(const std::filesystem::path& file) {
    std::stringstream s;
    s << std::ifstream(file).rdbuf();
    return s.str();
}

// Runs the game binary with these flags; the exit code, the output in dir/out.txt.
int RunFlags(const std::filesystem::path& dir, const std::string& flags) {
    const std::string cmd = "SR_LOG_QUIET=1 " + Exe() + " --headless " + flags + " > " + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A script replayed with the monkey's invariants after every frame, on a fresh data and slot folder.
testing_support::GameRun Replay(const std::string& name, const std::string& script, int seed, const char* step) {
    auto dir = ScratchDir("monkey-" + name);
    std::filesystem::create_directories(dir / "cloud");
    return RunGame(dir, script,
                   "--monkey-check --seed " + std::to_string(seed) + " --step " + step + " --cloud-dir " +
                       (dir / "cloud").string());
}

// Eight events: start, noise, an export to a path that cannot be written (the one error line of the
// script: log-error), more noise.
constexpr const char* kFailing =
    "# monkey seed 3, mixed rates, 1 game hours\n# seed 3\n# step 0.0166666675\n"
    "# event 1\nat 2\ntap-object Logo/GameStart\nat 3.5\n"
    "# event 2\ntap-object OnCreateNinja\nat 4\n"
    "# event 3\ntap 500 500\nat 4.5\n"
    "# event 4\npref-string ExportFilePath /dev/null/progress.txt\nat 5\n"
    "# event 5\ntap-object OnCreateNinja\nat 5.5\n"
    "# event 6\ntap-object OpenOption\nat 6\ntap-object PopupOption/OnExtras\nat 7\ntap-object PopupExtras/OnExportFile\nat 7.5\n"
    "# event 7\nkey back\nat 8\n"
    "# event 8\ntap-object OnCreateNinja\nat 9\n";

}  // namespace

TEST(Monkey, TheSameSeedGivesTheSameRunAndItsScriptReplaysClean) {
    auto dir = ScratchDir("monkey-same");
    // Frantic, with restarts, loads and imports among the events; known faults restart the game.
    const std::string flags = "--monkey 0.03 --monkey-rate 20 --monkey-known --seed 6 ";
    ASSERT_EQ(RunFlags(dir, flags + "--monkey-out " + (dir / "a").string()), 0) << ReadText(dir / "out.txt");
    ASSERT_EQ(RunFlags(dir, flags + "--monkey-out " + (dir / "b").string()), 0) << ReadText(dir / "out.txt");
    const std::string a = ReadText(dir / "a" / "monkey-6.txt"), b = ReadText(dir / "b" / "monkey-6.txt");
    EXPECT_GT(a.size(), 2000u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("tap-object"), std::string::npos);
    EXPECT_NE(a.find("drag-ninja"), std::string::npos);

    std::filesystem::create_directories(dir / "cloud");
    EXPECT_EQ(RunFlags(dir, "--monkey-check --monkey-known --scene 1 --seed 6 --data-dir " + (dir / "replay").string() +
                           " --cloud-dir " + (dir / "cloud").string() + " --script " + (dir / "a" / "monkey-6.txt").string()),
              0)
        << ReadText(dir / "out.txt");
    std::filesystem::remove_all(dir);
}

TEST(Monkey, ABrokenInvariantStopsTheReplayAndTheShrinkerKeepsOnlyTheEventsThatBreakIt) {
    auto dir = ScratchDir("monkey-shrink");
    std::ofstream(dir / "failing.txt") << kFailing;
    std::filesystem::create_directories(dir / "cloud");
    ASSERT_EQ(RunFlags(dir, "--monkey-check --scene 1 --seed 3 --step 0.0166666675 --data-dir " + (dir / "data").string() +
                           " --cloud-dir " + (dir / "cloud").string() + " --monkey-out " + dir.string() +
                           " --script " + (dir / "failing.txt").string()),
              4);
    EXPECT_NE(ReadText(dir / "out.txt").find("monkey: invariant broken: log-error: Cannot write /dev/null/progress.txt"),
              std::string::npos)
        << ReadText(dir / "out.txt");
    EXPECT_TRUE(std::filesystem::exists(dir / "state.json"));

    ASSERT_EQ(RunFlags(dir, "--monkey-shrink " + (dir / "failing.txt").string()), 0) << ReadText(dir / "out.txt");
    const std::string shrunk = ReadText(dir / "failing.txt.shrunk.txt");
    // The start, the path and the export: the noise is gone.
    EXPECT_NE(shrunk.find("# shrunk: 3 of 8 events still break log-error"), std::string::npos) << shrunk;
    EXPECT_NE(shrunk.find("tap-object Logo/GameStart"), std::string::npos) << shrunk;
    EXPECT_NE(shrunk.find("pref-string ExportFilePath /dev/null/progress.txt"), std::string::npos) << shrunk;
    EXPECT_NE(shrunk.find("PopupExtras/OnExportFile"), std::string::npos) << shrunk;
    EXPECT_EQ(shrunk.find("tap 500 500"), std::string::npos) << shrunk;
    std::filesystem::remove_all(dir);
}

TEST(Monkey, ARestartKeepsTheProgressAndTheScriptGoesOnAtItsNextLine) {
    auto run = Replay("restart",
                      "at 2\ntap-object Logo/GameStart\nat 3.5\n"
                      "tap-object OnCreateNinja\ntap-object OnCreateNinja\ntap-object OnCreateNinja\nwait 3\n"
                      "dump DUMP.before\nrestart\nat 2\ndump DUMP\n",
                      1, "0.0166666675");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto before = nlohmann::json::parse(std::ifstream(std::filesystem::temp_directory_path() /
                                                      ("sr-scenario-monkey-restart-" + std::to_string(::getpid())) /
                                                      "dump.json.before"));
    ASSERT_EQ(before["game"]["ninjas"].size(), 3u);
    // A new process: its clock starts again, and the field is the saved one.
    EXPECT_LT(run.dump["time"].get<double>(), 3.0);
    EXPECT_EQ(run.dump["game"]["ninjas"].size(), 3u);
    EXPECT_EQ(run.dump["game"]["gold"], before["game"]["gold"]);
    EXPECT_EQ(run.output.find("invariant broken"), std::string::npos) << run.output;
}

// ---- faults the monkey found, each as its cut script ----

// A popup opened in the second between the title's start and play (a HUD ad button's question)
// had play resume under it. Found on seed 7 (4 of 705 events).
TEST(MonkeyFaults, APopupOpenedWhilePlayStartsKeepsTheGamePaused) {
    auto found = Replay("start-popup",
                        "ads watch\nat 34.194\ntap-object Achieve\nat 34.260\ntap-object Ads1/OnBuyItem\nat 34.897\n"
                        "drag-ninja 12 6\nat 35.431\n",
                        7, "0.0166666675");
    EXPECT_EQ(found.exitCode, 0) << found.output;
    // The same by hand: the start, then the ad button within the second.
    auto plain = Replay("start-popup-plain", "at 2\ntap-object Logo/GameStart\nat 2.3\ntap-object Ads1/OnBuyItem\nat 4\ndump DUMP\n",
                        1, "0.0166666675");
    EXPECT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(plain.dump["game"]["currentPopup"], "PopupCheckAds");
    EXPECT_EQ(plain.dump["game"]["paused"], true);
    EXPECT_EQ(plain.dump["game"]["started"], true);
}

// Faults the monkey found in the loads and the popups, each as the script it was cut down to; each
// broke its invariant before its mend.

namespace {

struct MonkeyFault {
    const char* name;    // the replay's scratch folder
    const char* broken;  // the invariant it broke before its mend
    int seed;
    const char* step;    // the frame step it was recorded at
    const char* script;  // the cut script
};

const MonkeyFault kPopupFaults[] = {
    // issue 22: the back key during the 0.5 s rebuild after a cloud load leaves currentPopup naming
    // an exit popup that is not shown. Seed 2, 6 of 195 events.
    {"rebuild-back", "popup-current, the current popup PopupExit is not shown", 2, "0.0166667",
     "drag-ninja 4 5\nat 83.681\ntap-object Rage\nat 83.848\ndrag-ninja 5 6\nat 84.687\n"
     "tap-object OpenOption\nat 84.809\ntap-object PopupOption/OnLogin\nat 85.408\n"
     "tap-object PopupOption/OnDataSave\nat 85.514\ntap-object SelectSavedGame/OnNewSlot\nat 85.939\nat 86.270\n"
     "tap-object OpenOption\nat 130.963\ntap-object PopupOption/OnDataLoad\nat 131.312\n"
     "tap-object SelectSavedGame/Item_1\nat 131.857\ntap-object PopupCheckAds/OnOk\nat 132.203\nat 132.247\n"
     "key back\nat 132.714\n"},
    // issue 22: the same back key in the rebuild opens the exit popup, and the rebuild's start then
    // resumes the game under it. Seed 4, 4 of 577 events.
    {"rebuild-exit", "popup-paused, PopupExit is shown while the game runs", 4, "0.0166667",
     "tap-object OpenOption\nat 4.998\ntap-object PopupOption/OnLogin\nat 5.243\n"
     "tap-object PopupOption/OnDataLoad\nat 5.513\ntap-object SelectSavedGame/Item_1\nat 6.194\n"
     "tap-object PopupCheckAds/OnOk\nat 6.284\nat 6.501\ntap-object Book\nat 6.995\nkey back\nat 7.206\n"
     "tap-object Achieve\nat 7.771\n"},
    // issue 23: declining the cloud-load question (the back key) resumes the game under the
    // still-shown options popup. Seed 3, 7 of 511 events.
    {"decline-load", "popup-current, PopupOption is shown and no shown popup is current", 3, "0.0166667",
     "tap-object OnClose\nat 261.797\ntap 73.5 966.8\nat 263.116\ntap-object Ads1/OnBuyItem\nat 263.708\n"
     "key back\nat 266.161\ntap-object OpenOption\nat 266.838\ntap-object PopupOption/OnLogin\nat 266.971\n"
     "tap-object PopupOption/OnDataSave\nat 267.181\ntap-object SelectSavedGame/OnNewSlot\nat 267.627\nat 268.110\n"
     "tap-object OpenOption\nat 399.866\ntap-object PopupOption/OnDataLoad\nat 400.020\n"
     "tap-object SelectSavedGame/Item_1\nat 400.478\nat 403.758\nkey back\n"},
    // issue 23: an import from Comfort and saves leaves that popup on screen with the game running.
    // Seed 1, 8 of 851 events.
    {"import-extras", "popup-current, PopupExtras is shown and no shown popup is current", 1, "0.0166666675",
     "tap-object Acc\nat 237.623\ntap-object OnCreateNinja\nat 238.975\ntap-object SeedBoost\nat 239.084\n"
     "key back\nat 262.619\ntap-object OpenOption\nat 264.270\ntap-object PopupOption/OnExtras\nat 264.478\n"
     "tap-object OnExportClipboard\nat 264.758\ntap-object OnImportClipboard\nat 264.917\n"
     "tap-object OnNotationKorean\nat 265.032\nat 265.153\ntap-object OnExportFile\nat 266.252\n"
     "tap 912.9 1754.0\nat 320.421\ntap-object OpenOption\nat 321.162\ntap-object PopupOption/OnExtras\nat 321.523\n"
     "tap-object PopupExtras/OnImportFile\nat 322.086\ntap-object PopupCheckAds/OnOk\n"},
    // issue 23 (the declined question, over the exit popup this time): the saved-game screen stays
    // open above the exit popup, a slot tapped there asks "load?", the back key declines it and the
    // game runs under the exit popup. Seed 8, 12 of 1281 events, a restart among them.
    {"decline-exit", "popup-current, PopupExit is shown and no shown popup is current", 8, "0.0166666675",
     "tap 843.7 756.7\nat 154.009\ntap 800.5 165.5\nat 156.024\ntap-object OpenOption\nat 156.395\n"
     "tap-object PopupOption/OnLogin\nat 156.693\ntap-object PopupOption/OnDataSave\nat 157.119\n"
     "tap-object SelectSavedGame/Item_1\nat 157.644\nat 157.704\ntap-object OnCreateNinja\nat 169.488\n"
     "key back\nrestart\nat 2.000\ntap-object Logo/GameStart\nat 3.533\nat 6.453\n"
     "tap-object OpenOption\nat 6.831\ntap-object PopupOption/OnLogin\nat 7.002\n"
     "tap-object PopupOption/OnDataSave\nat 7.224\ntap-object SelectSavedGame/Item_1\nat 7.581\nat 7.916\n"
     "tap-object Book\nat 8.021\nkey back\nat 12.205\nkey back\nat 22.599\ntap 754.4 1456.9\nat 26.989\nkey back\n"},
};

}  // namespace

TEST(MonkeyFaults, EachCutScriptOfTheLoadsAndPopupsHoldsEveryInvariant) {
    for (const MonkeyFault& f : kPopupFaults) {
        SCOPED_TRACE(std::string(f.name) + " (broke before its mend: " + f.broken + ")");
        auto run = Replay(f.name, f.script, f.seed, f.step);
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }
}

// issue 23: the video's answer unpauses the game while a popup is open: the statistics popup,
// opened while the boss-bonus video played, is left over a running game. Seed 16, 33 of 4896
// events (the boss needs the progress they build; the repairs of other known faults are in it, so
// it replays with --monkey-known and fails on this one known fault's line).
TEST(MonkeyFaults, TheBossVideosAnswerLeavesThePopupOpenedDuringItPaused) {
    auto dir = ScratchDir("monkey-boss-video");
    std::filesystem::create_directories(dir / "cloud");
    auto run = RunGame(dir,
                       "tap-object Item_6/OnUpgrade\nat 48.636\ntap-object OnShop\nat 48.710\ntap 495.8 308.0\n"
                       "at 48.790\ntap-object OnCreateNinja\nat 49.306\ntap 763.2 535.4\nat 33.292\nkey back\n"
                       "at 41.700\ntap-object PopupOption/OnClose\nat 42.233\nat 42.326\ndrag-ninja 10 6\nat 62.173\n"
                       "tap-object OnCreateNinja\nat 62.341\nkey back\nat 4.169\ntap-object OnShop\nat 24.051\n"
                       "tap-object Rage\nat 51.281\ntap-object OnCreateNinja\nat 66.122\ntap-object OpenOption\n"
                       "at 9.629\ntap-object PopupExtras/OnImportFile\nat 9.748\ntap-object PopupCheckAds/OnOk\n"
                       "at 10.783\ntap-object PopupExtras/OnClose\nat 11.317\nat 11.462\nat 11.471\nkey back\n"
                       "at 60.812\nkey back\nat 6.445\ntap-object Book\nkey back\nat 5.142\nkey back\nat 44.883\n"
                       "tap-object PopupOption/OnClose\nat 45.417\nat 45.481\ntap-object OpenOption\nat 109.310\n"
                       "at 109.702\ntap-object SeedBoost\nat 119.000\ndrag-ninja 28 30\nat 135.196\nkey back\n"
                       "at 135.273\ntap-object OnCreateNinja\nat 142.364\ntap-object OpenOption\nat 191.735\n"
                       "at 192.023\nkey back\nat 192.083\nat 205.568\nat 205.860\ntap-object OpenOption\nat 206.077\n"
                       "tap-object PopupOption/OnExtras\nat 206.323\ntap-object PopupExtras/OnImportFile\nat 206.400\n"
                       "at 206.553\ntap 745.0 1203.7\nat 215.251\nkey back\nat 217.845\nat 229.269\nat 229.469\n"
                       "tap-object OnOk\nat 229.636\ntap-object OpenStats\nat 230.746\ntap-object OpenStats\n"
                       "at 231.408\n",
                       "--monkey-check --monkey-known --seed 16 --step 0.0166666675 --cloud-dir " + (dir / "cloud").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("PopupStats is shown while the game runs"), std::string::npos) << run.output;
}

// issue 22: nothing may act between a load's confirmation and its rebuild: a HUD ad button's
// question opened while a cloud load holds the field is hidden by the rebuild and stays current.
// Seed 55 at 20 events a second, 54 of 15587 events (restarts and repairs of other known faults
// among them: it replays with --monkey-known and fails on this fault's line).
TEST(MonkeyFaults, AQuestionOpenedWhileALoadHoldsTheFieldLeavesNoHiddenCurrentPopup) {
    auto dir = ScratchDir("monkey-load-question");
    std::filesystem::create_directories(dir / "cloud");
    auto run = RunGame(dir,
                       "drag-ninja 49 48\nat 4.766\ntap-object Achieve\nat 6.847\ntap-object Book\nat 7.342\nkey back\n"
                       "at 7.420\ntap-object OpenOption\nat 7.684\ntap-object PopupOption/OnLogin\nat 7.797\n"
                       "tap-object PopupOption/OnDataSave\nat 7.863\ntap-object SelectSavedGame/OnNewSlot\nat 7.930\n"
                       "at 7.989\ntap 184.4 641.8\nat 8.356\ntap 486.5 223.9\nat 10.466\ntap-object Acc\nat 10.796\n"
                       "tap-object Book\nat 32.659\ntap-object OnShop\nat 32.878\ntap 743.9 232.6\nat 32.941\n"
                       "tap-object OpenOption\nat 39.639\ntap-object PopupOption/OnDataSave\nat 39.757\n"
                       "tap-object SelectSavedGame/OnNewSlot\nat 39.850\nat 39.875\ntap-object OnClose\nat 41.775\n"
                       "key back\nat 41.982\ntap-object OnExit\nat 2.000\ntap-object Logo/GameStart\nat 3.533\n"
                       "at 3.550\ntap-object SeedBoost\nat 4.518\nkey back\nat 5.216\ntap-object OpenOption\nat 5.325\n"
                       "tap-object OnShop\nat 6.850\ntap-object OnShop\nat 43.978\ntap-object OnCreateNinja\nat 44.358\n"
                       "tap-object OpenOption\nat 44.756\ntap-object PopupOption/OnLogin\nat 44.825\n"
                       "tap-object PopupOption/OnDataSave\nat 44.946\ntap-object SelectSavedGame/OnNewSlot\nat 45.079\n"
                       "at 45.134\nkey back\nat 47.667\ntap-object PopupExtras/OnClose\nat 48.217\nat 48.323\nkey back\n"
                       "at 48.715\ntap-object Book\ntap-object Achieve\nat 3.986\ntap-object OnShop\nat 7.614\n"
                       "tap-object OpenOption\nat 10.531\ntap-object PopupOption/OnLogin\nat 10.639\n"
                       "tap-object PopupOption/OnDataSave\nat 10.767\ntap-object SelectSavedGame/OnNewSlot\nat 10.894\n"
                       "at 10.960\ntap-object OpenOption\nat 25.750\ntap-object PopupOption/OnDataSave\nat 25.819\n"
                       "tap-object SelectSavedGame/OnNewSlot\nat 25.905\nat 25.944\ntap-object OpenOption\nat 20.027\n"
                       "tap-object PopupOption/OnExtras\nat 20.124\ntap-object OnTextScale125\nat 20.254\n"
                       "tap-object OnNotationKorean\nat 20.333\nat 20.417\nkey back\nat 20.985\n"
                       "tap-object OnCreateNinja\nat 21.351\ntap 1049.8 1791.5\nat 21.402\ntap-object OpenOption\n"
                       "at 21.470\ntap-object PopupOption/OnLogin\nat 21.595\ntap-object PopupOption/OnDataSave\n"
                       "at 21.692\ntap-object SelectSavedGame/Item_1\nat 21.811\nat 21.856\ntap-object OnCreateNinja\n"
                       "at 21.928\ntap-object OnDataSave\nat 22.500\ntap-object OnCreateNinja\nat 21.477\n"
                       "tap-object OnShop\nat 23.354\ntap-object OpenStats\nat 23.425\nrestart\nat 2.000\n"
                       "tap-object Logo/GameStart\nat 3.533\nat 3.571\ntap-object Ads1/OnBuyItem\nat 4.031\n"
                       "drag-ninja 72 42\nat 4.217\ntap-object OnShop\nat 4.346\ntap-object Ads2/OnBuyItem\nat 4.770\n"
                       "tap-object OpenOption\nat 4.889\ntap-object PopupOption/OnLogin\nat 5.009\n"
                       "tap-object PopupOption/OnDataSave\nat 5.108\ntap-object SelectSavedGame/Item_1\nat 5.181\n"
                       "at 5.183\ntap 1068.5 859.1\nat 5.315\ntap-object Book\nat 5.418\ntap-object Acc\nat 5.723\n"
                       "tap-object OnOk\nat 5.803\ntap-object Ads2/OnBuyItem\nat 5.997\nclock -2844\nat 6.244\n"
                       "tap-object OnCreateNinja\n",
                       "--monkey-check --monkey-known --seed 55 --step 0.0166666675 --cloud-dir " + (dir / "cloud").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("the current popup PopupCheckAds is not shown"), std::string::npos) << run.output;
}
