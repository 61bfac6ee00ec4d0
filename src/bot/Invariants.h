// The facts that hold in every moment of a sound game, checked by the bot every simulated minute
// (and by anything else that plays the game for a long time, e.g. a soak run).
#pragma once

#include <string>
#include <vector>

namespace bot {

// One sentence per broken fact: negative gold or diamonds, more ninjas than the population
// limit, a listed ninja that is gone, a seed count outside its store, an enemy with more HP than
// its maximum (or a maximum that is not a positive number).
// Empty when all hold, or when the game scene is not up.
std::vector<std::string> CheckInvariants();

}  // namespace bot
