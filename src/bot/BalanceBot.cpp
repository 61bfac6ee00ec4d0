#include "bot/BalanceBot.h"

#include <algorithm>
#include <sstream>

#include "bot/Invariants.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "ui/BossBanner.h"
#include "ui/UIManager.h"

namespace bot {

namespace {

constexpr int kUpgradeKinds = 13;
constexpr int kWallFailures = 3;  // the same boss failed this often in a row is a wall
constexpr double kStartLimitSeconds = 120;  // the title and loading take a few seconds

long long Record(AchieveDef kind) { return GameConfig::instance()->GetAchieveItemRecord(static_cast<int>(kind)); }

bool Shown(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }

}  // namespace

BalanceBot::BalanceBot(BotSettings s) : settings(std::move(s)) {
    std::ostringstream h;
    h << "time_s,enemy_level,boss_attempts,boss_failures,gold,diamonds,gold_per_min,gold_spent_per_min,"
         "top_ninja,ninjas,pop_max,idle_s,since_gold_spend_s,wall_min,bought,fused,power";
    for (int k = 1; k <= kUpgradeKinds; ++k) h << ",up_" << k;
    result.header = h.str();
}

BalanceBot::~BalanceBot() {
    if (csv) std::fclose(csv);
}

bool BalanceBot::Begin() {
    if (settings.csvPath.empty()) return true;
    csv = std::fopen(settings.csvPath.c_str(), "w");
    if (!csv) {
        result.end = BotEnd::CannotWrite;
        result.message = "cannot write the bot's table " + settings.csvPath + "; name a file in a folder that exists";
        return false;
    }
    std::fprintf(csv, "%s\n", result.header.c_str());
    return true;
}

bool BalanceBot::AfterFrame(double now) {
    if (result.end != BotEnd::Running) return false;
    if (start < 0) {
        // The clock of the run starts with the game: the title and the loading are not play.
        if (!hands.GameStarted()) {
            if (firstFrame < 0) firstFrame = now;
            if (now - firstFrame > kStartLimitSeconds) {
                // A table that does not load keeps the game on its loading screen for good.
                result.end = BotEnd::NeverStarted;
                result.message = "the game did not start within " + std::to_string(static_cast<int>(kStartLimitSeconds)) +
                                 " s (still on the title or the loading screen); the log says why, e.g. a table that does not load";
                return false;
            }
            if (hands.GameReady()) hands.TapStart();  // the title's tap
            return true;
        }
        start = now;
        nextLook = now;
        lastLook = now;
        nextRow = now + 60;
        lastGoldSpend = now;
        goldEarnedMark = Record(AchieveDef::GetGold);
        goldSpentMark = Record(AchieveDef::UseGold);
    }
    if (now >= nextLook) {
        Look(now);
        nextLook = now + settings.thinkEvery;
    }
    TrackBoss(now);
    if (now >= nextRow) {
        WriteRow(now);
        nextRow += 60;
        if (result.end != BotEnd::Running) return false;
    }
    result.simulatedSeconds = now - start;
    if (result.simulatedSeconds >= settings.hours * 3600) {
        result.end = BotEnd::Done;
        return false;
    }
    return true;
}

void BalanceBot::Look(double now) {
    const double dt = now - lastLook;
    lastLook = now;
    const Moment m = PlayOneMoment(hands);
    if (m.goldUpgrades > 0) lastGoldSpend = now;
    boughtThisMinute += m.upgrades;
    fusedThisMinute += m.fusions;
    if (!m.couldAct) {
        idleThisMinute += dt;
        idleRun += dt;
    } else {
        idleRun = 0;
    }
}

void BalanceBot::TrackBoss(double now) {
    const bool boss = hands.BossMode();
    if (boss && !inBoss) {
        inBoss = true;
        ++result.bossAttempts;
        if (hands.EnemyLevel() != bossLevel) {
            bossLevel = hands.EnemyLevel();
            failStreak = 0;
            streakStart = -1;
        }
        return;
    }
    if (boss || !inBoss) return;
    inBoss = false;
    // A kill raises the level, except at the last one, where only the banner tells.
    UIManager* ui = UIManager::instance();
    const bool won = hands.EnemyLevel() != bossLevel || (Shown(ui->Banner()->BossModeSuccess) && !Shown(ui->Banner()->BossModeFail));
    if (won) {
        if (failStreak >= kWallFailures)
            result.longestWallMinutes = std::max(result.longestWallMinutes, (now - streakStart) / 60);
        failStreak = 0;
        streakStart = -1;
        return;
    }
    ++result.bossFailures;
    if (failStreak++ == 0) streakStart = now;
    if (failStreak >= kWallFailures) {
        const double minutes = (now - streakStart) / 60;
        result.longestWallMinutes = std::max(result.longestWallMinutes, minutes);
        if (settings.wallLimitMinutes > 0 && minutes >= settings.wallLimitMinutes) {
            result.end = BotEnd::Wall;
            std::ostringstream msg;
            msg << "wall at enemy level " << bossLevel << ": its boss failed " << failStreak << " times in a row over "
                << static_cast<int>(minutes) << " simulated minutes (limit " << settings.wallLimitMinutes
                << "); the bot stops instead of farming on";
            result.message = msg.str();
        }
    }
}

std::string BalanceBot::Row(double now) const {
    GameConfig* config = GameConfig::instance();
    const long long earned = Record(AchieveDef::GetGold) - goldEarnedMark;
    const long long spent = Record(AchieveDef::UseGold) - goldSpentMark;
    const bool goldLeft = hands.UpgradeLeft(ResManager::kGold);
    const double wall = failStreak >= kWallFailures ? (now - streakStart) / 60 : 0;
    std::ostringstream r;
    r << static_cast<long long>(now - start) << ',' << hands.EnemyLevel() << ',' << result.bossAttempts << ','
      << result.bossFailures << ',' << hands.Gold() << ',' << hands.Diamonds() << ',' << earned << ',' << spent << ','
      << hands.HighestNinjaLevel() << ',' << hands.Ninjas() << ',' << hands.PopulationLimit() << ','
      << static_cast<int>(idleThisMinute + 0.5) << ',' << (goldLeft ? static_cast<long long>(now - lastGoldSpend) : 0)
      << ',' << static_cast<int>(wall) << ',' << boughtThisMinute << ',' << fusedThisMinute << ','
      << static_cast<long long>(hands.FieldPower());
    for (int k = 1; k <= kUpgradeKinds; ++k) r << ',' << config->GetUpgradeItemLevel(k);
    return r.str();
}

void BalanceBot::WriteRow(double now) {
    result.lastRow = Row(now);
    result.enemyLevel = hands.EnemyLevel();
    result.topNinja = hands.HighestNinjaLevel();
    if (csv) {
        std::fprintf(csv, "%s\n", result.lastRow.c_str());
        std::fflush(csv);
    }
    goldEarnedMark = Record(AchieveDef::GetGold);
    goldSpentMark = Record(AchieveDef::UseGold);
    idleThisMinute = 0;
    boughtThisMinute = fusedThisMinute = 0;
    const std::vector<std::string> broken = CheckInvariants();
    if (!broken.empty()) {
        result.end = BotEnd::Violation;
        std::string all;
        for (const std::string& b : broken) all += (all.empty() ? "" : "; ") + b;
        result.message = "invariant broken at " + std::to_string(static_cast<long long>(now - start)) + " s: " + all;
    }
}

}  // namespace bot
