// The balance bot's choice of upgrade on a real game: a player saving for a seed level it cannot
// pay yet keeps its gold from the attack step over a quarter of the goal's price, until it has
// gone its patience without a step it noticed; then it buys the attack step in reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bot/Habits.h"
#include "bot/PlayerHands.h"
#include "support/GameTest.h"

namespace {

const bot::UpgradeOffer* OfferOf(const std::vector<bot::UpgradeOffer>& offers, UpgradeDef kind) {
    for (const bot::UpgradeOffer& o : offers)
        if (o.kind == kind) return &o;
    return nullptr;
}

bool Bought(const bot::Moment& m, UpgradeDef kind) {
    const std::string what = "upgrade " + std::to_string(static_cast<int>(kind));
    return std::any_of(m.deeds.begin(), m.deeds.end(),
                       [&](const bot::Deed& d) { return d.kind == bot::Deed::Kind::Purchase && d.what == what; });
}

struct PatienceCase {
    const char* name;
    bot::Profile profile;
    double sinceNoticed;     // seconds since the player last noticed a step
    bool pastPatience;       // sinceNoticed counts from the end of the player's patience
    bool takesTheStep;
};

void PrintTo(const PatienceCase& c, std::ostream* os) { *os << c.name; }

class PatienceTest : public testing_support::GameTest, public testing::WithParamInterface<PatienceCase> {};

TEST_P(PatienceTest, ASaverTakesTheAttackStepInReachOnlyOnceItsPatienceHasRunOut) {
    const PatienceCase& c = GetParam();
    bot::PlayerHabits habits = bot::HabitsOf(c.profile);
    habits.shop = false;  // no gold from an ad button in the middle of the choice
    // Seed level 5 (the next one 6 600 gold) and attack power 30 (the next one over a quarter of
    // that), with gold for the attack step but neither for the seed level nor for the next gold
    // bonus; three ninjas of different levels on the field (no pair to fuse).
    engine::PlayerPrefs::SetString("Upgrade", "1:5&9:20&12:30&");
    engine::PlayerPrefs::SetString("Ninja", "1:3:-3.5:1.5&2:4:-2.5:0.5&3:5:-3.5:-0.5&");
    engine::PlayerPrefs::SetInt("Gold", 3500);
    engine::PlayerPrefs::Save();
    StartPlaying();
    bot::PlayerHands hands;
    const std::vector<bot::UpgradeOffer> offers = hands.UpgradeOffers();
    const bot::UpgradeOffer* seed = OfferOf(offers, UpgradeDef::NinjaSeedUpgrade);
    const bot::UpgradeOffer* attack = OfferOf(offers, UpgradeDef::NinjaAttackUp);
    ASSERT_TRUE(seed && attack);
    ASSERT_GT(seed->price, hands.Gold()) << "the goal is beyond the wallet";
    ASSERT_LE(attack->price, hands.Gold()) << "the attack step is in reach";
    ASSERT_GT(attack->price * 4, seed->price) << "and more than small change beside the goal";
    ASSERT_TRUE(bot::Noticeable(bot::ImmediateGain(*attack))) << "a step the player notices";

    const double now = 36000;
    const double since = c.sinceNoticed + (c.pastPatience ? habits.stepPatience : 0);
    bot::Memory memory;
    memory.lastNoticed = now - since;
    ASSERT_FALSE(hands.AnyPopup()) << "the moment reaches the upgrade list";
    const bot::Moment m = bot::PlayOneMoment(hands, habits, memory, now);
    EXPECT_EQ(Bought(m, UpgradeDef::NinjaAttackUp), c.takesTheStep);
    EXPECT_FALSE(Bought(m, UpgradeDef::NinjaSeedUpgrade));
    EXPECT_EQ(memory.lastNoticed, c.takesTheStep ? now : now - since) << "a noticed step starts the patience again";
}

INSTANTIATE_TEST_SUITE_P(
    Habits, PatienceTest,
    testing::Values(PatienceCase{"engaged_noticed_a_minute_ago", bot::Profile::Engaged, 60, false, false},
                    PatienceCase{"engaged_just_short_of_its_patience", bot::Profile::Engaged, -5, true, false},
                    PatienceCase{"engaged_patience_run_out", bot::Profile::Engaged, 0, true, true},
                    PatienceCase{"max_saves_however_long", bot::Profile::Max, 36000, false, false}),
    [](const testing::TestParamInfo<PatienceCase>& info) { return std::string(info.param.name); });

}  // namespace
