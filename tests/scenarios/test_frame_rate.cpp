// Phones run the game at 30, 60, 90 or 120 frames a second: the same seeded field, played for five
// minutes at each step, comes out alike in kills, gold and beaten bosses, within what chance gives.
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::ScratchDir;

namespace {

// Four ninjas of level 3 and two of level 4 against the level-4 wave: the boss falls on most
// seeds, narrowly enough that fewer throws or more misses let it run out the clock.
constexpr const char* kField =
    "pref-string Ninja 1:4:-3.5:1&2:4:-3.5:-1&3:3:-2:0&4:3:-2:2&5:3:-3.5:-2&6:3:-2:-2&\n"
    "pref-int Enemy 4\n"
    "wait 2\ntap-object Logo/GameStart\nwait 300\ndump DUMP\n";
constexpr int kSeeds = 12;

struct Outcome {
    double kills = 0, gold = 0, bossBeaten = 0;
};

// Kills of the waves from the achievement records ("kind:value&" pairs), kind 2.
double KillsOf(const std::string& records) {
    std::stringstream in(records);
    for (std::string pair; std::getline(in, pair, '&');)
        if (pair.rfind("2:", 0) == 0) return std::stod(pair.substr(2));
    return 0;
}

Outcome Play(const std::string& step, int seed) {
    const auto dir = ScratchDir("frame-rate-" + std::to_string(seed) + "-" + step);
    const auto run = RunGame(dir, kField, "--seed " + std::to_string(seed) + " --step " + step);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    Outcome o;
    if (run.exitCode != 0) return o;
    const auto& prefs = run.dump["prefs"];
    o.kills = KillsOf(prefs.value("AchieveRecord", ""));
    o.gold = prefs.value("Gold", 0);
    o.bossBeaten = prefs.value("Enemy", 0) >= 5 ? 1 : 0;
    std::filesystem::remove_all(dir);
    return o;
}

struct Spread {
    double mean = 0, variance = 0;  // of one run
};

Spread Of(const std::vector<Outcome>& runs, double Outcome::*field) {
    Spread s;
    for (const Outcome& o : runs) s.mean += o.*field;
    s.mean /= static_cast<double>(runs.size());
    for (const Outcome& o : runs) s.variance += (o.*field - s.mean) * (o.*field - s.mean);
    s.variance /= static_cast<double>(runs.size() - 1);
    return s;
}

}  // namespace

TEST(FrameRate, TheSameFieldComesOutAlikeAt30And60And120FramesASecond) {
    const std::vector<std::string> steps = {"0.0333333", "0.0166667", "0.00833333"};
    std::map<std::string, std::vector<Outcome>> runs;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        std::vector<std::future<Outcome>> batch;
        for (const std::string& step : steps) batch.push_back(std::async(std::launch::async, Play, step, seed));
        for (size_t i = 0; i < steps.size(); ++i) runs[steps[i]].push_back(batch[i].get());
    }
    const double n = kSeeds;
    // Two steps differ by chance when their means lie within three standard errors of each other;
    // for the boss the errors come from the share beaten over both steps.
    for (size_t a = 0; a < steps.size(); ++a)
        for (size_t b = a + 1; b < steps.size(); ++b) {
            SCOPED_TRACE("steps " + steps[a] + " s and " + steps[b] + " s");
            for (auto [name, field] : {std::pair{"kills", &Outcome::kills}, std::pair{"gold", &Outcome::gold}}) {
                const Spread x = Of(runs[steps[a]], field), y = Of(runs[steps[b]], field);
                const double error = std::sqrt(x.variance / n + y.variance / n);
                EXPECT_LE(std::fabs(x.mean - y.mean), 3 * error + 1e-9)
                    << name << ": " << x.mean << " against " << y.mean << " a run";
            }
            const double beatenA = Of(runs[steps[a]], &Outcome::bossBeaten).mean;
            const double beatenB = Of(runs[steps[b]], &Outcome::bossBeaten).mean;
            const double share = (beatenA + beatenB) / 2;
            EXPECT_LE(std::fabs(beatenA - beatenB), 3 * std::sqrt(2 * share * (1 - share) / n) + 1e-9)
                << "the level-4 boss beaten on " << beatenA * n << " and " << beatenB * n << " of " << kSeeds
                << " seeds";
        }
    // The field is one where the boss is a close thing: it falls on most seeds at every step.
    for (const std::string& step : steps)
        EXPECT_GE(Of(runs[step], &Outcome::bossBeaten).mean, 0.5) << step << " s";
}
