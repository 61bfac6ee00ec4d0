// The balance bot from the command line: a short run on the shipped tables plays through the first
// bosses and spends its gold; a boss no one can beat is reported as a wall, not farmed for ever,
// and a table that does not load ends the run instead of leaving it on the loading screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/RiseHabit.h"
#include "save/ShadowMarks.h"
#include "support/ModdedAssets.h"
#include "support/RunGame.h"

using testing_support::ScratchDir;

namespace {

struct BotRun {
    int exitCode = -1;
    std::string output;
    std::vector<std::string> header;
    std::vector<std::vector<long long>> rows;
    long long At(size_t row, const std::string& column) const {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == column) return rows.at(row).at(i);
        ADD_FAILURE() << "no column " << column;
        return 0;
    }
};

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
}

BotRun RunBot(const std::filesystem::path& dir, const std::string& flags) {
    const char* build = std::getenv("SR_BUILD_DIR");
    const std::string exe = std::string(build ? build : "build") + "/shadow-riser";
    const auto csv = dir / "bot.csv";
    const auto out = dir / "output.txt";
    const std::string cmd = exe + " --headless --seed 1 --step 0.0333333 --data-dir " + (dir / "data").string() +
                            " --bot-csv " + csv.string() + " " + flags + " > " + out.string() + " 2>&1";
    BotRun run;
    const int status = std::system(cmd.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    run.output = text.str();
    std::ifstream table(csv);
    std::string line;
    if (std::getline(table, line)) run.header = Split(line);
    while (std::getline(table, line)) {
        std::vector<long long> row;
        for (const std::string& cell : Split(line)) row.push_back(std::stoll(cell));
        run.rows.push_back(std::move(row));
    }
    return run;
}

std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

int Count(const std::vector<nlohmann::json>& events, const std::string& name) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e["e"] == name; }));
}

}  // namespace

// Each kind of player keeps to its habits, and the event log tells the story of the run in order:
// every boss fight starts before it ends, a kill is followed by the next level at the same moment,
// and the casual player never watches a video, presses a skill or buys more than its cheapest
// upgrade every two minutes (room on a stuck field aside).
TEST(Bot, EachProfileKeepsItsHabitsAndLogsItsEventsInOrder) {
    for (const char* profile : {"casual", "engaged", "max"}) {
        SCOPED_TRACE(profile);
        auto dir = ScratchDir(std::string("bot-events-") + profile);
        const auto log = dir / "events.jsonl";
        const BotRun run = RunBot(dir, std::string("--bot 0.25 --bot-profile ") + profile + " --bot-events " + log.string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<nlohmann::json> events = ReadEvents(log);
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events.front()["e"], "start");
        EXPECT_EQ(events.front()["profile"], profile);
        EXPECT_EQ(events.back()["e"], "end");
        EXPECT_NEAR(events.back()["t"].get<double>(), 900, 1);
        double t = 0;
        int fighting = 0;  // the level of the boss fight going on, 0 none
        int level = 0;  // the first level event is the first level
        double lastCheap = -1e9;
        for (const auto& e : events) {
            ASSERT_GE(e["t"].get<double>(), t) << e;
            t = e["t"];
            const std::string name = e["e"];
            if (name == "boss_start") {
                EXPECT_EQ(fighting, 0) << e;
                fighting = e["level"];
                EXPECT_EQ(fighting, level) << e;
            } else if (name == "boss_fail" || name == "boss_kill") {
                EXPECT_EQ(e["level"].get<int>(), fighting) << e;
                fighting = 0;
            } else if (name == "level") {
                EXPECT_EQ(e["level"].get<int>(), level + 1) << e;
                level = e["level"];
            }
            if (std::string(profile) == "casual") {
                EXPECT_NE(name, "video_watched") << e;
                EXPECT_NE(name, "skill") << e;
                if (name == "purchase" && e["what"] != "upgrade 3") {
                    EXPECT_EQ(e["currency"], "gold") << e;
                    EXPECT_GE(e["t"].get<double>() - lastCheap, 120 - 1e-6) << e;
                    lastCheap = e["t"];
                }
            }
        }
        EXPECT_GE(level, 3) << "two bosses beaten in 15 minutes";
        EXPECT_GE(Count(events, "boss_kill"), level - 1);
        EXPECT_GE(Count(events, "fusion"), 5);
        EXPECT_GE(Count(events, "purchase"), 3);
        EXPECT_GE(Count(events, "new_look"), 2) << "a minion and its boss";
        if (std::string(profile) == "max") {
            EXPECT_GE(Count(events, "video_watched"), 1);
        }
    }
}

// A profile the bot does not know, or an event log it cannot write, ends the run before it starts
// and says what to give instead.
TEST(Bot, AnUnknownProfileOrAnUnwritableLogIsRefusedWithItsReason) {
    auto dir = ScratchDir("bot-refused");
    BotRun run = RunBot(dir, "--bot 0.1 --bot-profile lazy");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--bot-profile takes casual, engaged or max"), std::string::npos) << run.output;
    run = RunBot(dir, "--bot 0.1 --bot-events " + (dir / "no-such-folder" / "events.jsonl").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("cannot write the bot's event log"), std::string::npos) << run.output;
}

TEST(Bot, TenMinutesBeatTheFirstBossSpendGoldAndMeetNoWall) {
    auto dir = ScratchDir("bot-quick");
    const BotRun run = RunBot(dir, "--bot 0.1666667");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.rows.size(), 10u) << "a row every simulated minute";
    EXPECT_GE(run.At(2, "enemy_level"), 2) << "the first boss falls within 3 minutes";
    long long spent = 0;
    for (size_t r = 0; r < run.rows.size(); ++r) {
        spent += run.At(r, "gold_spent_per_min");
        EXPECT_EQ(run.At(r, "wall_min"), 0) << "minute " << r + 1;
        EXPECT_GE(run.At(r, "gold"), 0);
        EXPECT_LE(run.At(r, "ninjas"), run.At(r, "pop_max"));
    }
    EXPECT_GT(spent, 0) << "the bot spends gold";
    // Spending alone could be the shop: the upgrade list itself must have moved.
    long long levels = 0;
    for (int kind = 1; kind <= 13; ++kind) levels += run.At(run.rows.size() - 1, "up_" + std::to_string(kind));
    EXPECT_GT(levels, 13) << "the bot buys upgrades (every kind starts at level 1)";
    EXPECT_NE(run.output.find("bot: "), std::string::npos) << run.output;
}

// Modded first boss rows: one no field can beat, one whose table does not load. Either ends the
// run with its own exit code and says why, instead of farming or waiting for ever.
TEST(Bot, ABadFirstBossEndsTheRunWithItsReason) {
    const struct {
        const char* what;
        const char* hpAndGold;  // the row's HP,GoldMin columns
        const char* flags;
        int exitCode;
        const char* says;
        bool rows;  // whether play started and wrote rows
    } cases[] = {
        {"impossible", "1e12,68", "--bot 2 --bot-wall 4", 5, "wall at enemy level 1", true},
        {"not loadable", "750,2.5", "--bot 1", 1, "did not start", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto dir = ScratchDir(std::string("bot-bad-boss-") + (c.rows ? "wall" : "load"));
        const auto assets = testing_support::ModdedAssets(dir / "assets");
        ASSERT_TRUE(testing_support::ReplaceTableLine(
            assets / "Table" / "Table_Enemy.csv", "1,1,",
            std::string("1,1,쥐 대장,Rat King,Prefabs/Enemy/Boss_01,") + c.hpAndGold + ",82,2,100,0,0,2.1,1.6,1.3,30,20"));
        const BotRun run = RunBot(dir, std::string(c.flags) + " --assets " + assets.string());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        if (!c.rows) {
            EXPECT_TRUE(run.rows.empty());
            continue;
        }
        ASSERT_FALSE(run.rows.empty());
        EXPECT_LT(run.rows.size(), 30u) << "it stopped at the limit, long before the two hours";
        EXPECT_EQ(run.rows.back()[1], 1) << "still at the first level";
    }
}

// Past the first hour the field holds about as many objects as it will, so whatever the game keeps
// on top of them (logs, event queues, caches keyed by changing text, history) shows as live heap
// growing with play time. The watch's lines give the live heap as the allocator counts it.
TEST(Bot, TheLiveHeapGrowsOnlyWithTheFieldAfterTheFirstHour) {
    auto dir = ScratchDir("bot-heap");
    const auto watch = dir / "invariants.csv";
    setenv("SR_INVARIANTS", watch.string().c_str(), 1);
    const BotRun run = RunBot(dir, "--bot 2 --bot-wall 100000");
    unsetenv("SR_INVARIANTS");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::ifstream table(watch);
    std::string line;
    ASSERT_TRUE(std::getline(table, line));
    const std::vector<std::string> header = Split(line);
    auto column = [&](const std::string& name) {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return i;
        ADD_FAILURE() << "no column " << name << " in " << line;
        return size_t{0};
    };
    const size_t seconds = column("game_seconds"), objects = column("objects"), live = column("heap_live_kb"),
                 held = column("heap_held_kb"), broken = column("broken");
    std::vector<std::vector<long long>> rows;
    while (std::getline(table, line)) {
        std::vector<long long> row;
        for (const std::string& cell : Split(line)) row.push_back(std::stoll(cell));
        rows.push_back(std::move(row));
    }
    ASSERT_GE(rows.size(), 110u) << "a check every simulated minute for two hours";
    size_t hour = 0;
    while (hour < rows.size() && rows[hour][seconds] < 3600) ++hour;
    ASSERT_LT(hour, rows.size());
    const auto& first = rows[hour];
    const auto& last = rows.back();
    if (last[live] == 0) GTEST_SKIP() << "this allocator gives no heap figures";
    EXPECT_EQ(last[broken], 0);
    EXPECT_GE(last[held], last[live]);
    // A field object with its components takes 1-3 kB; 3 kB each and 512 kB for the pictures first
    // met in the second hour. Five bytes kept per frame (108 000 frames an hour) would fail it.
    const long long allowedKb = 3 * std::max(0LL, last[objects] - first[objects]) + 512;
    EXPECT_LE(last[live] - first[live], allowedKb)
        << "live heap " << first[live] << " kB at " << first[seconds] << " s (" << first[objects] << " objects), "
        << last[live] << " kB at " << last[seconds] << " s (" << last[objects] << " objects)";
}

TEST(Bot, EachProfileRisesWhenItsPlayerWould) {
    // 38 marks on offer with none before: damage x1.58, the next run about 63 % of this one.
    const bot::RiseOffer first{0, 38};
    EXPECT_NEAR(bot::NextRunTimeShare(first), 1 / ShadowMarks::DamageFactorOf(38), 1e-12);
    struct Case {
        bot::Profile profile;
        bot::RiseOffer offer;
        double hours;  // into the bot's play
        bool rises;
    };
    const Case cases[] = {
        {bot::Profile::Engaged, first, 12, true},
        {bot::Profile::Max, first, 11, true},
        {bot::Profile::Engaged, {0, 30}, 12, false},  // x1.43: not a third quicker
        {bot::Profile::Engaged, {400, 34}, 30, true},  // the same share whatever came before
        {bot::Profile::Engaged, {0, 0}, 12, false},
        {bot::Profile::Casual, first, 12, false},  // not in the first days
        {bot::Profile::Casual, first, 24 * bot::kCasualFirstDays - 1, false},
        {bot::Profile::Casual, first, 24 * bot::kCasualFirstDays + 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bot::WantsToRise(c.profile, c.offer, c.hours * 3600), c.rises)
            << bot::ProfileName(c.profile) << " offer " << c.offer.offer << " after " << c.offer.marksEarned << " at "
            << c.hours << " h";
}
