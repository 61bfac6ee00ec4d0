// The time-away reward's arithmetic and the rolling gold rate it is measured with.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "save/TimeAway.h"

using TimeAway::Compute;
using TimeAway::GoldRate;

namespace {

// The input holds, in order, the gold rate per second, the seconds away, the seeds in the store,
// the store's size and the seconds a seed takes. noted says only whether the reward carries a
// note, not what it says.
struct Case {
    const char* what;
    TimeAway::Input in;
    bool due;
    int64_t seconds;
    int gold;
    int seeds;
    bool noted;
};

// Gold is rate * seconds / 2 and seeds are seconds / seed time, limited to the free room: the
// first row gives 2 * 7200 / 2 = 7200 gold, and 720 seeds cut to 5 - 1 = 4. Past the cap, 100000 s
// count as 28800 and pay 14400. 0.3 * 61 / 2 = 9.15 pays 9. When gold and seeds both come to 0 the
// reward is not due, even if the seconds are reported.
const Case kCases[] = {
    {"two hours at 2 gold/s pay half the rate", {2.0, 7200, 1, 5, 10}, true, 7200, 7200, 4, false},
    {"seeds stop at the store's room", {2.0, 7200, 5, 5, 10}, true, 7200, 7200, 0, false},
    {"seeds alone are a reward", {0.0, 600, 0, 5, 300}, true, 600, 0, 2, false},
    {"under a minute pays nothing", {5.0, 59, 0, 5, 10}, false, 0, 0, 0, false},
    {"exactly a minute pays", {5.0, 60, 0, 5, 10}, true, 60, 150, 5, false},
    {"no time away", {5.0, 0, 0, 5, 10}, false, 0, 0, 0, false},
    {"a clock moved back pays nothing and says why", {5.0, -3600, 0, 5, 10}, false, 0, 0, 0, true},
    {"past the cap pays only the cap", {1.0, 100000, 0, 5, 10}, true, 8 * 3600, 4 * 3600, 5, true},
    {"exactly the cap is not past it", {1.0, 8 * 3600, 0, 5, 10}, true, 8 * 3600, 4 * 3600, 5, false},
    {"a huge rate stops at the 32-bit limit", {1e9, 7200, 0, 0, 10}, true, 7200, INT32_MAX, 0, false},
    {"a rate that is not a number pays no gold", {std::nan(""), 7200, 0, 0, 10}, false, 7200, 0, 0, false},
    {"a negative rate pays no gold", {-3.0, 7200, 0, 0, 10}, false, 7200, 0, 0, false},
    {"no generator time makes no seeds", {0.0, 7200, 0, 5, 0}, false, 7200, 0, 0, false},
    {"more seeds than the store holds count as a full store", {0.0, 7200, 9, 5, 10}, false, 7200, 0, 0, false},
    {"fractions of gold are dropped", {0.3, 61, 0, 0, 10}, true, 61, 9, 0, false},
};

}  // namespace

TEST(TimeAway, TheRewardFollowsTheTableOfCases) {
    for (const Case& c : kCases) {
        const TimeAway::Reward r = Compute(c.in);
        EXPECT_EQ(r.due, c.due) << c.what;
        EXPECT_EQ(r.seconds, c.seconds) << c.what;
        EXPECT_EQ(r.gold, c.gold) << c.what;
        EXPECT_EQ(r.seeds, c.seeds) << c.what;
        EXPECT_EQ(!r.note.empty(), c.noted) << c.what << ": " << r.note;
    }
}

TEST(TimeAway, ADoubledRewardStopsAtTheLimitAndTheStoresRoom) {
    TimeAway::Reward r;
    r.gold = 1000;
    r.seeds = 3;
    // Six seeds would not fit in an empty store of 5, so one is lost.
    auto d = TimeAway::Doubled(r, 0, 5);
    EXPECT_EQ(d.gold, 2000);
    EXPECT_EQ(d.seeds, 5);
    // The smallest amount whose double overflows: 1073741824 * 2 is 2147483648, one above
    // INT32_MAX.
    r.gold = INT32_MAX / 2 + 1;
    d = TimeAway::Doubled(r, 4, 5);
    EXPECT_EQ(d.gold, INT32_MAX);
    // The room left, 5 - 4, limits the seeds even below the 3 of the plain reward.
    EXPECT_EQ(d.seeds, 1);
}

TEST(GoldRateTest, TheRateCoversTheLastFiveMinutesOfPlay) {
    GoldRate rate;
    // With no time played there is nothing to divide by, and the rate must be 0.
    EXPECT_EQ(rate.PerSecond(), 0);
    for (int s = 0; s < 100; ++s) {
        rate.AddGold(3);
        rate.Advance(1);
    }
    // The average is over the 100 seconds played so far; dividing 300 gold by the full window of
    // 300 seconds would give 1.
    EXPECT_NEAR(rate.PerSecond(), 3.0, 1e-9);
    // Five minutes of nothing push the earned gold out of the window.
    rate.Advance(GoldRate::kWindowSeconds);
    EXPECT_NEAR(rate.PerSecond(), 0.0, 1e-9);
    // Paused time (0 or invalid steps) changes nothing.
    rate.AddGold(50);
    rate.Advance(0);
    rate.Advance(-1);
    rate.Advance(std::numeric_limits<float>::quiet_NaN());
    // Also fails if the NaN step got into the sums, since any comparison with NaN is false.
    EXPECT_GT(rate.PerSecond(), 0);
}

TEST(GoldRateTest, ASavedRateCarriesOverARestart) {
    GoldRate first;
    // Longer than the window of 300 seconds, so the saved rate comes from a full one.
    for (int s = 0; s < 400; ++s) {
        first.AddGold(2);
        first.Advance(1);
    }
    const auto saved = GoldRate::Parse(first.Format());
    ASSERT_TRUE(saved);
    GoldRate second;
    second.Seed(*saved);
    // Looser than the other tolerances, to allow for rounding in the saved text.
    EXPECT_NEAR(second.PerSecond(), 2.0, 1e-3);
    second.Advance(GoldRate::kWindowSeconds);
    EXPECT_NEAR(second.PerSecond(), 0.0, 1e-9) << "the old rate leaves the window like played time does";
}

TEST(GoldRateTest, ADamagedSavedRateIsRefused) {
    // strtod alone would take "nan", "inf", " 3" and the start of "1.5x", so Parse has to be
    // stricter. 1e300 is a finite double and is refused all the same.
    for (const char* bad : {"", "abc", "1.5x", "-2", "nan", "inf", "1e300", " 3", "99999999999999999999999999999999999"})
        EXPECT_FALSE(GoldRate::Parse(bad)) << bad;
    EXPECT_EQ(GoldRate::Parse("0.2500"), 0.25);
    EXPECT_EQ(GoldRate::Parse("0"), 0.0);
}
