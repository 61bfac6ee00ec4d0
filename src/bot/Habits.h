// How the bot plays: the habits of a kind of player who never cheats. One look at the screen a
// moment, and whatever the habits say to do in that moment. Three kinds of player: the casual one
// who glances now and then, the engaged one who watches and helps, and the most attentive one
// (four looks a second, every video) whom the pacing must still hold back.
#pragma once

#include <string>
#include <vector>

#include "bot/PlayerHands.h"

namespace bot {

enum class Profile { Casual, Engaged, Max };

// "casual", "engaged", "max"; false for any other name.
bool ProfileFromName(const std::string& name, Profile& out);
const char* ProfileName(Profile profile);

// What one kind of player does; a new decision is a new field here and a step in PlayOneMoment.
struct PlayerHabits {
    double lookEvery = 0.25;        // seconds between two looks at the screen
    bool bestValueUpgrades = true;  // weighs every upgrade against its price (else: the cheapest gold one)
    double cheapestEvery = 0;       // seconds between two cheapest gold upgrades (with bestValueUpgrades off)
    int videoOneIn = 1;             // takes one offered video in this many (0: never)
    bool bossSkills = true;         // Rage and Haste on a boss that would outlast its countdown
    bool seedBoost = true;          // the seed boost whenever a video is ready
    bool shop = false;              // the shop and the HUD ad buttons when they are worth it
    bool fuseEveryPair = false;     // every pair it sees in a look (else: the best one)
    double stepPatience = 0;        // seconds of saving with no step it noticed before it buys one in reach (0: never)
};
PlayerHabits HabitsOf(Profile profile);

// One thing the player did that moved the game, for the event log.
struct Deed {
    enum class Kind { Purchase, Fusion, Skill, VideoDeclined } kind = Kind::Purchase;
    std::string what;        // the upgrade kind, the shop item, the skill number
    int level = 0;           // the upgrade level reached, the fused ninjas' level
    int priceType = 0;       // 1 diamonds, 2 gold, 11 a video
    int price = 0;
    double powerGain = 0;    // the field's damage after / before, less 1
    double goldGain = 0;     // the gold a kill pays after / before, less 1
};

// What the habits did in one moment, for the bot's records.
struct Moment {
    bool acted = false;       // anything at all was done
    bool couldAct = false;    // something was there to do (a seed to plant, a pair, an upgrade)
    int goldUpgrades = 0;     // levels bought with gold
    int upgrades = 0;         // levels bought, either currency
    int fusions = 0;
    std::vector<Deed> deeds;
};

// What the player remembers between two looks.
struct Memory {
    double lastCheapBuy = -1e9;  // when the casual player last bought the cheapest upgrade
    double lastOwnVideo = -1e9;  // when the engaged player last tapped an ad button or a video row
    int offersSeen = 0;          // videos the game offered
    bool askedOwnVideo = false;  // the open question follows the player's own ad tap
    double lastNoticed = 0;      // when the player last saw its field hit harder or earn more (a noticed step)
};

// One look and the actions it leads to, at game time `now`.
Moment PlayOneMoment(PlayerHands& hands, const PlayerHabits& habits, Memory& memory, double now);

// What the field looks like while the player weighs the upgrades: read once per purchase, since
// only buying room changes it.
struct FieldView {
    bool full = false;   // as many ninjas as the population limit
    bool stuck = false;  // full, and no two of them match
};
FieldView LookAtField(const PlayerHands& hands);

// How much better one more level of an upgrade makes the game, as a share of what the player has
// (0.1: about a tenth more damage, gold or time); the player weighs it against the price.
float UpgradeWorth(const UpgradeOffer& offer, const FieldView& field);

// The share by which one more level of an upgrade raises the field's damage or a kill's gold at
// once (0 for kinds that act later or elsewhere: a better seed, room, skill time).
float ImmediateGain(const UpgradeOffer& offer);

// A step the player notices: the field hits or earns this share more at once.
constexpr double kNoticedStep = 0.05;
// Whether a gain (after over before, less 1) is such a step; the field's damage is summed in single
// precision, so a step of exactly 5 % can read 4.99999 %.
inline bool Noticeable(double gain) { return gain >= kNoticedStep - 1e-6; }

}  // namespace bot
