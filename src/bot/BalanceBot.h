// The balance bot: plays the game scene by its habits (Habits.h) for a number of simulated hours,
// writes a row of the game's state every simulated minute, checks the invariants with each row,
// and ends early on a broken invariant or on a wall longer than its limit.
#pragma once

#include <cstdio>
#include <set>
#include <string>

#include "bot/Habits.h"
#include "bot/PlayerHands.h"

namespace bot {

struct BotSettings {
    double hours = 24;            // simulated hours to play
    std::string csvPath;          // a row per simulated minute; empty: none written
    Profile profile = Profile::Max;  // the kind of player (its habits: Habits.h)
    std::string eventsPath;       // a JSON line per event at its game time; empty: none written
    double wallLimitMinutes = 120;  // a wall this long ends the run (0: never)
};

enum class BotEnd { Running, Done, Violation, Wall, CannotWrite, NeverStarted };

struct BotReport {
    BotEnd end = BotEnd::Running;
    std::string message;    // what ended the run early
    std::string header;     // the CSV header and the last row written
    std::string lastRow;
    double simulatedSeconds = 0;
    int enemyLevel = 0;
    int topNinja = 0;
    int bossAttempts = 0;
    int bossFailures = 0;
    double longestWallMinutes = 0;
};

class BalanceBot {
public:
    explicit BalanceBot(BotSettings settings);
    ~BalanceBot();
    BalanceBot(const BalanceBot&) = delete;
    BalanceBot& operator=(const BalanceBot&) = delete;

    // Opens the CSV; false (with the report saying why) when it cannot be written.
    bool Begin();
    // After every frame, with the game clock: looks, acts, records. False once the run is over.
    bool AfterFrame(double now);
    const BotReport& report() const { return result; }

private:
    void Look(double now);
    void TrackBoss(double now);
    // What changed on screen since the last frame, as events.
    void WatchScreen(double now);
    // One line of the event log: {"t":seconds,"e":name,...fields}; `fields` is JSON without braces.
    void Event(double now, const char* name, const std::string& fields = "");
    void RecordDeed(double now, const Deed& deed);
    void WriteRow(double now);
    std::string Row(double now) const;

    BotSettings settings;
    PlayerHands hands;
    BotReport result;
    std::FILE* csv = nullptr;
    std::FILE* events = nullptr;
    PlayerHabits habits;
    Memory memory;
    double start = -1;
    double firstFrame = -1;  // when the bot first looked: the title and the loading count from here
    double nextLook = 0;
    double nextRow = 60;
    double lastLook = 0;

    // Boss fights.
    bool inBoss = false;
    int bossLevel = 0;
    int failStreak = 0;        // failures in a row of the boss of bossLevel
    double streakStart = -1;   // end of the first failure of the streak
    // Money and idleness.
    long long goldEarnedMark = 0, goldSpentMark = 0;
    double idleThisMinute = 0;
    double idleRun = 0;        // seconds in a row with nothing to do
    double lastGoldSpend = 0;
    int boughtThisMinute = 0, fusedThisMinute = 0;
    // What the screen showed at the last frame, for the event log.
    int levelShown = 0;
    bool questionShown = false, thiefShown = false, videoShown = false, fullShown = false;
    std::set<std::string> looksSeen;  // enemy pictures shown so far
};

}  // namespace bot
