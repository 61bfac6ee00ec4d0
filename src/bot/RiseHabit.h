// The bot and the rise-again loop: when to rise (a small decision function, so that other player
// profiles can put their own rule in its place), the rise itself through the HUD control and its
// popup, and a table of the runs: when each began, when it beat the highest boss, what it paid.
#pragma once

#include <cstdio>
#include <string>

#include "bot/Habits.h"

namespace bot {

class PlayerHands;

// A casual player does not hear of rising again in the first days of play.
inline constexpr double kCasualFirstDays = 3;

// The run as the rise popup shows it.
struct RiseOffer {
    int marksEarned = 0;  // the marks of the rises before
    int offer = 0;        // the marks this rise would pay
};

// The next run's time as a share of this one's, estimated from the damage the marks give: the
// enemies' HP is the wall, so a run takes about the inverse of the damage.
double NextRunTimeShare(const RiseOffer& offer);
// Whether a player of `profile`, `playSeconds` into their play, rises now: the engaged and the max
// player as soon as the marks on offer would make the next run at least a third quicker, the casual
// one by the same rule once the first days have gone.
bool WantsToRise(Profile profile, const RiseOffer& offer, double playSeconds);

class RiseHabit {
public:
    explicit RiseHabit(Profile profile = Profile::Engaged) : profile(profile) {}
    ~RiseHabit();
    // Opens the table of runs; false when it cannot be written.
    bool Begin(const std::string& csvPath);
    // Once per look, with the play seconds of the bot's clock: notes the highest boss, and rises
    // (buying every mark upgrade the marks pay for first) when WantsToRise says so. True when it rose.
    bool Step(double now, PlayerHands& hands);
    int Runs() const { return run; }

private:
    void WriteRun(double now, int paid);

    Profile profile;
    std::FILE* csv = nullptr;
    int run = 1;
    double runStart = 0;
    double topAt = -1;  // play seconds when this run first beat the highest boss
};

}  // namespace bot
