/*
 * Runs the balance bot over the game scene frame by frame under a pinned wall clock, then copies
 * its report into a plain result. The caller supplies the frame function, and the loop ends when
 * that function or the bot says so. Two small queries serve other long runs.
 */
#include "content/BotContent.h"

#include "bot/BalanceBot.h"
#include "bot/Invariants.h"
#include "save/GameConfig.h"
#include "core/ObjectPool.h"
#include "battle/GameManager.h"
#include "content/Content.h"
#include "content/SceneValues.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

namespace content {
namespace {

void PinWallClock() {
    // The cast drops fractions, so 90.7 seconds of play gives the start date plus 90.
    engine::WallClock::SetFixed(kPinnedClockStart + static_cast<int64_t>(engine::Time::realtimeAsDouble()));
}

}  // namespace

BotResult RunBot(const BotRun& run, const std::function<bool()>& frame) {
    bot::BotSettings settings;
    settings.hours = run.hours;
    settings.csvPath = run.csvPath;
    settings.eventsPath = run.eventsPath;
    // An unknown profile name is not an error; the run goes on as the max player.
    if (!bot::ProfileFromName(run.profile, settings.profile)) settings.profile = bot::Profile::Max;
    settings.riseCsvPath = run.riseCsvPath;
    settings.wallLimitMinutes = run.wallLimitMinutes;
    bot::BalanceBot player(settings);
    BotResult out;
    bool quit = false;
    // Pinned before Begin and the scene start, so that neither sees the machine's real date.
    PinWallClock();
    if (player.Begin()) {
        StartOn(scene::kGameScene);
        while (true) {
            PinWallClock();
            if (!frame()) {
                quit = true;
                break;
            }
            if (!player.AfterFrame(engine::Time::timeAsDouble())) break;
        }
    }
    // Reached on every way out of the loop, and also when Begin fails, so the real clock comes
    // back.
    engine::WallClock::SetFixed(std::nullopt);
    const bot::BotReport& r = player.report();
    switch (r.end) {
        case bot::BotEnd::Violation: out.end = BotResult::End::Violation; break;
        case bot::BotEnd::Wall: out.end = BotResult::End::Wall; break;
        case bot::BotEnd::CannotWrite: out.end = BotResult::End::CannotWrite; break;
        case bot::BotEnd::NeverStarted: out.end = BotResult::End::NeverStarted; break;
        // A quit is reported only if the bot gave none of the ends above, so a violation is not
        // hidden by it.
        default: out.end = quit ? BotResult::End::Quit : BotResult::End::Done; break;
    }
    out.message = r.message;
    out.header = r.header;
    out.lastRow = r.lastRow;
    out.simulatedSeconds = r.simulatedSeconds;
    out.enemyLevel = r.enemyLevel;
    out.topNinja = r.topNinja;
    out.bossAttempts = r.bossAttempts;
    out.bossFailures = r.bossFailures;
    out.longestWallMinutes = r.longestWallMinutes;
    return out;
}

std::vector<std::string> GameInvariantViolations() { return bot::CheckInvariants(); }

GameSample SampleGame() {
    GameSample s;
    GameConfig* config = GameConfig::instance();
    s.gold = config->Gold();
    s.diamond = config->Diamond();
    // Without a game manager the ninja counts stay 0, while gold and diamonds still come from the
    // saved config.
    if (GameManager::IsInstance()) {
        s.ninjas = GameManager::instance()->GetNinjaCount();
        s.ninjaMax = GameManager::instance()->GetNinjaPopMax();
    }
    s.pooled = ObjectPool::instance()->IdleCount();
    return s;
}

}  // namespace content
