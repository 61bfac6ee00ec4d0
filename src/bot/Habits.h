// How the bot plays: the habits of an attentive player who never cheats. One look at the screen
// a moment, and whatever the habits say to do in that moment.
#pragma once

#include "bot/PlayerHands.h"

namespace bot {

// What the habits did in one moment, for the bot's records.
struct Moment {
    bool acted = false;       // anything at all was done
    bool couldAct = false;    // something was there to do (a seed to plant, a pair, an upgrade)
    int goldUpgrades = 0;     // levels bought with gold
    int upgrades = 0;         // levels bought, either currency
    int fusions = 0;
};

// One look and the actions it leads to.
Moment PlayOneMoment(PlayerHands& hands);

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

}  // namespace bot
