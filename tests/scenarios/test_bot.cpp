// The balance bot from the command line: a short run on the shipped tables plays through the first
// bosses and spends its gold; a boss no one can beat is reported as a wall, not farmed for ever.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace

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
    EXPECT_GT(spent, 0) << "the bot buys upgrades";
    EXPECT_NE(run.output.find("bot: "), std::string::npos) << run.output;
}

TEST(Bot, AnImpossibleBossIsReportedAsAWallInsteadOfFarmedForEver) {
    auto dir = ScratchDir("bot-wall");
    const auto assets = testing_support::ModdedAssets(dir / "assets");
    ASSERT_TRUE(testing_support::ReplaceTableLine(
        assets / "Table" / "Table_Enemy.csv", "1,1,",
        "1,1,쥐 대장,Rat King,Prefabs/Enemy/Boss_01,1e12,68,82,2,100,0,0,2.1,1.6,1.3,30,20"));
    const BotRun run = RunBot(dir, "--bot 2 --bot-wall 4 --assets " + assets.string());
    EXPECT_EQ(run.exitCode, 5) << run.output;
    EXPECT_NE(run.output.find("wall at enemy level 1"), std::string::npos) << run.output;
    ASSERT_FALSE(run.rows.empty());
    EXPECT_LT(run.rows.size(), 30u) << "it stopped at the limit, long before the two hours";
    EXPECT_EQ(run.rows.back()[1], 1) << "still at the first level";
}
