// The additions from the runner's side: a player plays, quits, comes back two hours later and
// takes the time-away reward; an exported progress line brought into a fresh install.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/RunGame.h"

using testing_support::ObjectAt;
using testing_support::RunGame;
using testing_support::ScratchDir;

namespace {

constexpr const char* kStart = "wait 2\ntap-object Logo/GameStart\nwait 1.5\n";
constexpr const char* kOpenExtras = "tap-object OpenOption\nwait 0.3\ntap-object PopupOption/OnExtras\nwait 0.6\n";

}  // namespace

// Both sessions use the same folder, so the second starts from what the first saved. The reward is
// measured inside the second session, as the difference between a dump with the offer open and one
// after it is taken.
TEST(ExtrasScenario, PlayQuitTwoHoursLaterTheTimeAwayRewardPaysGoldAndSeeds) {
    auto dir = ScratchDir("away");
    // The first session: the reward switched on, a minute of play, three seeds spent just before quitting.
    auto first = RunGame(dir,
                         std::string("pref-int TimeAwayReward 1\n") + kStart +
                             "tap-object OnCreateNinja\ntap-object OnCreateNinja\nwait 60\n"
                             "tap-object OnCreateNinja\ntap-object OnCreateNinja\ntap-object OnCreateNinja\nwait 0.5\n"
                             "dump DUMP\nquit\n",
                         "--seed 1");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const int gold = first.dump["game"]["gold"];
    const int seeds = first.dump["game"]["seeds"];
    const int maxSeeds = first.dump["game"]["maxSeeds"];
    // With a full store the seed part of the reward would be zero and the seed checks below would
    // show nothing, so the test stops here.
    ASSERT_LT(seeds, maxSeeds) << "room in the store for the seeds made away";
    // The rate is saved as text; stod throws, and so fails the test, if it does not begin with a
    // number.
    const double rate = std::stod(first.dump["prefs"]["AwayGoldRate"].get<std::string>());
    ASSERT_GT(rate, 0);

    // The clock moves before the game starts, so the start-up already sees the two hours as
    // passed.
    auto second = RunGame(dir, std::string("clock 7200\n") + kStart + "dump DUMP.offer\n" +
                                   "tap-object PopupAway/OnTake\nwait 0.5\ndump DUMP\n",
                         "--seed 1");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    std::ifstream offerFile(dir / "dump.json.offer");
    const auto offer = nlohmann::json::parse(offerFile);
    EXPECT_EQ(offer["game"]["currentPopup"], "PopupAway");
    EXPECT_EQ(ObjectAt(offer, "Canvas/PopupAway/Panel/AwayTime")["text"], "2h 00m");
    // Half of 7200 s is 3600 s of pay. A rate of 0.5 gold per second would give 1800, and the
    // check below would accept 362 either way: 20 percent, plus 2 that matters when the rate is
    // small.
    const int paidGold = second.dump["game"]["gold"].get<int>() - offer["game"]["gold"].get<int>();
    const int paidSeeds = second.dump["game"]["seeds"].get<int>() - offer["game"]["seeds"].get<int>();
    // Half of two hours at the rate of the last minutes (the rate was saved again at the quit).
    EXPECT_NEAR(paidGold, rate * 3600, rate * 3600 * 0.2 + 2);
    // At a very low rate the margin above would let a payment of zero through: 1.8 expected gold
    // has a margin of 2.36. This check rules that out.
    EXPECT_GT(paidGold, 0);
    // Nothing is paid while the offer is merely shown; the gold is still what the first session
    // ended with.
    EXPECT_EQ(offer["game"]["gold"], gold);
    EXPECT_EQ(paidSeeds, maxSeeds - offer["game"]["seeds"].get<int>()) << "the store fills, and no further";
    // If the store were already full at the offer, both sides of the check above would be 0 and it
    // would pass without any seed being paid.
    EXPECT_GT(paidSeeds, 0);
    EXPECT_EQ(ObjectAt(offer, "Canvas/PopupAway/Panel/GoldAmount")["text"], std::to_string(paidGold));
    EXPECT_EQ(second.dump["game"]["currentPopup"], nullptr);
    EXPECT_NE(second.output.find("UI_PopupAway: paid"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(ExtrasScenario, AnExportedLineImportedIntoAFreshDataFolderGivesTheSameProgress) {
    auto dir = ScratchDir("export");
    const auto line = dir / "progress.txt";
    // The path is saved as a pref before play starts, and the dump directly follows the export so
    // that it describes the exported state.
    auto first = RunGame(dir, std::string("pref-string ExportFilePath ") + line.string() + "\n" + kStart +
                                  "tap-object OnCreateNinja\ntap-object OnCreateNinja\ntap-object OnCreateNinja\nwait 30\n" +
                                  kOpenExtras + "tap-object PopupExtras/OnExportFile\nwait 0.2\ndump DUMP\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(std::filesystem::exists(line));
    std::stringstream text;
    // The temporary stream lives until the end of this statement, long enough for its whole buffer
    // to be copied.
    text << std::ifstream(line).rdbuf();
    EXPECT_EQ(text.str().rfind("SR1.", 0), 0u);

    auto fresh = ScratchDir("export-fresh");
    // Nothing is planted in the fresh folder, so the progress found there after the confirmed
    // import comes from the line.
    auto second = RunGame(fresh, std::string("pref-string ExportFilePath ") + line.string() + "\n" + kStart + kOpenExtras +
                                     "tap-object PopupExtras/OnImportFile\nwait 0.4\ntap-object PopupCheckAds/OnOk\n"
                                     "wait 2.5\ndump DUMP\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // A key that the first run did not save is skipped, since there is no value to compare.
    for (const char* key : {"Ninja", "SeedCount", "Upgrade", "Achieve", "AchieveRecord", "Gold", "Diamond", "Enemy"})
        if (first.dump["prefs"].contains(key)) {
            EXPECT_EQ(second.dump["prefs"][key], first.dump["prefs"][key]) << key;
        }
    EXPECT_EQ(second.dump["game"]["diamond"], first.dump["game"]["diamond"]);
    EXPECT_EQ(second.dump["game"]["seeds"], first.dump["game"]["seeds"]);
    EXPECT_EQ(second.dump["game"]["gold"], first.dump["game"]["gold"]);
    EXPECT_EQ(second.dump["game"]["enemyLevel"], first.dump["game"]["enemyLevel"]);
    EXPECT_EQ(second.dump["game"]["ninjas"].size(), first.dump["game"]["ninjas"].size());

    // A tampered line changes nothing and says why.
    std::string tampered = text.str();
    // Index 12 lies beyond the four-character prefix, so the damage is in the content. Choosing
    // between two letters guarantees a change whatever stood there.
    tampered[12] = tampered[12] == 'A' ? 'B' : 'A';
    std::ofstream(line) << tampered;
    // This run reuses the folder that already holds the imported progress, so the refusal is
    // checked against the second run's state.
    auto third = RunGame(fresh, std::string("pref-string ExportFilePath ") + line.string() + "\n" + kStart + kOpenExtras +
                                    "tap-object PopupExtras/OnImportFile\nwait 0.4\ndump DUMP\n");
    ASSERT_EQ(third.exitCode, 0) << third.output;
    EXPECT_NE(third.output.find("the import is refused"), std::string::npos);
    EXPECT_EQ(third.dump["game"]["currentPopup"], "PopupExtras");
    EXPECT_EQ(third.dump["prefs"]["Ninja"], second.dump["prefs"]["Ninja"]);
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(fresh);
}
