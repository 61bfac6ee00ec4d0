// The balance bot as the command line reaches it: a whole run on the game scene, and the
// invariant check on its own for other long runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace content {

// 2026-01-01 00:00 UTC: the long runs (the balance bot, the monkey) pin the wall clock to this
// date plus the game's unscaled time, so a run is the same on any machine and every wall-clock
// rule sees the hours it plays.
inline constexpr int64_t kPinnedClockStart = 1767225600;

struct BotRun {
    double hours = 24;
    std::string csvPath;
    std::string eventsPath;        // the event log; empty: none
    std::string profile = "max";   // casual, engaged or max
    std::string riseCsvPath;  // the bot rises again, a row per run here; empty: it never rises
    double wallLimitMinutes = 120;
};

struct BotResult {
    enum class End { Done, Violation, Wall, CannotWrite, NeverStarted, Quit } end = End::Done;
    std::string message;  // why it ended early
    std::string header, lastRow;
    double simulatedSeconds = 0;
    int enemyLevel = 0, topNinja = 0, bossAttempts = 0, bossFailures = 0;
    double longestWallMinutes = 0;
};

// Opens the game scene and plays it; `frame` runs one frame and answers false once the app quits.
BotResult RunBot(const BotRun& run, const std::function<bool()>& frame);
// The broken invariants of the game on screen now (empty when all hold).
std::vector<std::string> GameInvariantViolations();
// What a long run samples of the game every simulated minute.
struct GameSample {
    int gold = 0, diamond = 0, ninjas = 0, ninjaMax = 0, pooled = 0;
};
GameSample SampleGame();

}  // namespace content
