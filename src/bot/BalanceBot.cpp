/*
 * Plays the game for a set number of simulated hours and records how the run goes. Begin opens the
 * outputs; after that AfterFrame drives everything, waiting for the game to start, logging what
 * changes on screen, playing a moment whenever a look is due, following the boss fights and
 * writing a table row each minute. The helpers share the counters and marks in the bot, and the
 * row writer resets the per-minute ones. A result.end other than Running stops the run, at the
 * next frame at the latest.
 */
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

// The record is a running total; callers keep a mark of it and subtract to get the share of one
// minute.
long long Record(AchieveDef kind) { return GameConfig::instance()->GetAchieveItemRecord(static_cast<int>(kind)); }

bool Shown(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }

}  // namespace

namespace {

// A JSON string of `text` (the picture paths and names the log carries).
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Control characters are dropped, as a raw line break is invalid inside a JSON string and
        // would split the event over two lines. The cast matters where char is signed: UTF-8 bytes
        // above 0x7F would be negative there and be dropped too.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

const char* CurrencyName(int priceType) {
    switch (priceType) {
        case ResManager::kDiamond: return "diamond";
        case ResManager::kGold: return "gold";
        case ResManager::kVideo: return "video";
        default: return "other";
    }
}

}  // namespace

// The profile is read from the member settings, not from s, which has been moved from. This relies
// on settings being declared before rise and habits, since members are initialised in declaration
// order.
BalanceBot::BalanceBot(BotSettings s) : settings(std::move(s)), rise(settings.profile), habits(HabitsOf(settings.profile)) {
    std::ostringstream h;
    h << "time_s,enemy_level,boss_attempts,boss_failures,gold,diamonds,gold_per_min,gold_spent_per_min,"
         "top_ninja,ninjas,pop_max,idle_s,since_gold_spend_s,wall_min,bought,fused,power";
    // The 17 named columns and these upgrade columns must stay in step with Row, which writes its
    // values in the same order and loops over the same kUpgradeKinds.
    for (int k = 1; k <= kUpgradeKinds; ++k) h << ",up_" << k;
    result.header = h.str();
}

BalanceBot::~BalanceBot() {
    if (csv) std::fclose(csv);
    if (events) {
        // Only a run that played its hours ends its log: one broken off says why instead.
        if (start >= 0 && result.end == BotEnd::Done) Event(start + result.simulatedSeconds, "end");
        else if (start >= 0) Event(start + result.simulatedSeconds, "broken_off", "\"why\":" + Quoted(result.message));
        std::fclose(events);
    }
}

bool BalanceBot::Begin() {
    if (!settings.eventsPath.empty()) {
        events = std::fopen(settings.eventsPath.c_str(), "w");
        if (!events) {
            result.end = BotEnd::CannotWrite;
            result.message = "cannot write the bot's event log " + settings.eventsPath + "; name a file in a folder that exists";
            return false;
        }
    }
    if (!settings.riseCsvPath.empty() && !rise.Begin(settings.riseCsvPath)) {
        result.end = BotEnd::CannotWrite;
        result.message = "cannot write the bot's table of runs " + settings.riseCsvPath;
        return false;
    }
    // A run without a table returns here, so an output opened further down would be skipped for
    // it.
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

void BalanceBot::Event(double now, const char* name, const std::string& fields) {
    if (!events) return;
    // fields is a ready-made piece of JSON without a leading comma; callers quote its text
    // themselves. Level 4 reached 12.5 seconds into the run gives
    // {"t":12.5000,"e":"level","level":4}.
    std::fprintf(events, "{\"t\":%.4f,\"e\":\"%s\"%s%s}\n", now - start, name, fields.empty() ? "" : ",",
                 fields.c_str());
}

void BalanceBot::RecordDeed(double now, const Deed& d) {
    std::ostringstream f;
    switch (d.kind) {
        case Deed::Kind::Purchase:
            f << "\"what\":" << Quoted(d.what) << ",\"level\":" << d.level << ",\"currency\":\""
              << CurrencyName(d.priceType) << "\",\"price\":" << d.price << ",\"power_gain\":" << d.powerGain
              << ",\"gold_gain\":" << d.goldGain;
            Event(now, "purchase", f.str());
            break;
        case Deed::Kind::Fusion:
            f << "\"level\":" << d.level << ",\"power_gain\":" << d.powerGain;
            Event(now, "fusion", f.str());
            break;
        // The skill goes in without quotes, unlike the other texts, so d.what has to be a valid
        // JSON value by itself, such as a number.
        case Deed::Kind::Skill: Event(now, "skill", "\"skill\":" + d.what); break;
        case Deed::Kind::VideoDeclined: Event(now, "video_declined", "\"what\":" + Quoted(d.what)); break;
    }
}

void BalanceBot::WatchScreen(double now) {
    // Everything below serves the event log alone, so nothing the run depends on belongs in this
    // method.
    if (!events) return;
    if (const int level = hands.EnemyLevel(); level != levelShown) {
        levelShown = level;
        Event(now, "level", "\"level\":" + std::to_string(level));
    }
    // insert reports true only for a prefab not seen before, so each look is logged once per run.
    for (const EnemyLook& look : hands.EnemiesShown())
        if (!look.prefab.empty() && looksSeen.insert(look.prefab).second)
            Event(now, "new_look", "\"look\":" + Quoted(look.prefab) + ",\"level\":" + std::to_string(look.level) +
                                       ",\"boss\":" + (look.boss ? "true" : "false"));
    const bool question = hands.QuestionOpen(), thief = hands.ThiefOfferOpen();
    if (question && !questionShown)
        Event(now, "video_offered", std::string("\"what\":\"question\",\"asked\":") + (memory.askedOwnVideo ? "true" : "false"));
    if (thief && !thiefShown) Event(now, "video_offered", "\"what\":\"thief\",\"asked\":false");
    // The flags hold the state of the previous frame, which makes each event fire on the change:
    // an offer open for 200 frames is logged once, as it appears.
    questionShown = question;
    thiefShown = thief;
    const bool video = hands.VideoPlaying();
    if (video && !videoShown) Event(now, "video_watched");
    videoShown = video;
    const bool full = hands.Ninjas() >= hands.PopulationLimit();
    if (full && !fullShown) Event(now, "field_full", "\"ninjas\":" + std::to_string(hands.Ninjas()));
    fullShown = full;
}

bool BalanceBot::AfterFrame(double now) {
    if (result.end != BotEnd::Running) return false;
    if (start < 0) {
        // The clock of the run starts with the game: the title and the loading are not play.
        if (!hands.GameStarted()) {
            // A negative firstFrame means not set yet, as with start. The limit counts from the
            // first call, so now need not begin at zero.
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
        // The first look is due in this same frame, the first row a minute later. The gold marks
        // are taken here so that the first row leaves out whatever the totals held before play.
        nextLook = now;
        lastLook = now;
        nextRow = now + 60;
        lastGoldSpend = now;
        goldEarnedMark = Record(AchieveDef::GetGold);
        goldSpentMark = Record(AchieveDef::UseGold);
        std::ostringstream f;
        f << "\"profile\":\"" << ProfileName(settings.profile) << "\",\"look_every\":" << habits.lookEvery;
        Event(now, "start", f.str());
    }
    WatchScreen(now);
    if (now >= nextLook) {
        Look(now);
        nextLook = now + habits.lookEvery;
    }
    // Runs each frame rather than with the looks, so a fight shorter than the interval between two
    // looks is still counted.
    TrackBoss(now);
    if (now >= nextRow) {
        WriteRow(now);
        // Advanced by 60 rather than set from now, so late frames do not add up: with a start at
        // 0, a row written at 60.02 is still followed by one due at 120.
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
    // The whole time since the last look counts as idle when this look finds nothing to do: three
    // such looks 5 seconds apart add 15 seconds. Being able to act clears idleRun, while
    // idleThisMinute lasts until the next row.
    const double dt = now - lastLook;
    lastLook = now;
    const Moment m = PlayOneMoment(hands, habits, memory, now);
    for (const Deed& d : m.deeds) RecordDeed(now, d);
    if (!settings.riseCsvPath.empty()) rise.Step(now - start, hands);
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
        Event(now, "boss_start", "\"level\":" + std::to_string(hands.EnemyLevel()));
        // bossLevel remembers whom the fight is against, because a win raises the enemy level
        // before the end is noticed. Failures add up over fights against the same level, and a new
        // level starts a new streak.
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
    Event(now, won ? "boss_kill" : "boss_fail", "\"level\":" + std::to_string(bossLevel));
    if (won) {
        // The win closes the wall, so the minutes since the last failure count as well. A streak
        // of one or two failures is no wall and leaves the longest one alone.
        if (failStreak >= kWallFailures)
            result.longestWallMinutes = std::max(result.longestWallMinutes, (now - streakStart) / 60);
        failStreak = 0;
        streakStart = -1;
        return;
    }
    ++result.bossFailures;
    // Time runs from the end of the first lost fight: failures at 600, 900 and 1200 seconds make a
    // wall of 10 minutes at the third, which ends the run if the limit is 10 or less.
    if (failStreak++ == 0) streakStart = now;
    if (failStreak >= kWallFailures) {
        const double minutes = (now - streakStart) / 60;
        result.longestWallMinutes = std::max(result.longestWallMinutes, minutes);
        // A limit of 0 or less turns the stop off, while the longest wall is still recorded. The
        // limit is tested only when a fight is lost, not while time passes between fights.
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
    // Once no gold upgrade is left the column for time since the last gold purchase shows 0, so
    // that saving with nothing to buy does not read as a long wait.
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
    // The row is built before the marks and counters below are reset; the other way round its
    // per-minute columns would be zero.
    result.lastRow = Row(now);
    result.enemyLevel = hands.EnemyLevel();
    result.topNinja = hands.HighestNinjaLevel();
    if (csv) {
        std::fprintf(csv, "%s\n", result.lastRow.c_str());
        // Flushed row by row, so the table is complete up to the last minute even if the process
        // ends abruptly.
        std::fflush(csv);
    }
    goldEarnedMark = Record(AchieveDef::GetGold);
    goldSpentMark = Record(AchieveDef::UseGold);
    idleThisMinute = 0;
    boughtThisMinute = fusedThisMinute = 0;
    // Checked once a minute and after the row is out, so the table still holds the state in which
    // an invariant broke.
    const std::vector<std::string> broken = CheckInvariants();
    if (!broken.empty()) {
        result.end = BotEnd::Violation;
        std::string all;
        for (const std::string& b : broken) all += (all.empty() ? "" : "; ") + b;
        result.message = "invariant broken at " + std::to_string(static_cast<long long>(now - start)) + " s: " + all;
    }
}

}  // namespace bot
