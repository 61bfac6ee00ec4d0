#include "save/PlayWatch.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "save/GameConfig.h"
#include "save/PlayStats.h"
#include "save/SaveBackup.h"

namespace {

PlayWatch::Hooks& Hooked() {
    static PlayWatch::Hooks hooks;
    return hooks;
}

}  // namespace

void PlayWatch::Bind(Hooks hooks) { Hooked() = std::move(hooks); }

const PlayWatch::Hooks& PlayWatch::Bound() { return Hooked(); }

PlayWatch::Play PlayWatch::ReadPlay() { return Bound().play ? Bound().play() : Play{}; }

bool PlayWatch::TimeAwayOn() { return Bound().timeAwayOn && Bound().timeAwayOn(); }

void PlayWatch::Awake() {
    // A second copy destroyed itself while registering: nothing of it may be touched now.
    if (!RegisterSelf()) return;
    if (Bound().loadSettings) Bound().loadSettings();
    PlayStats::Load();
    const std::string saved = engine::PlayerPrefs::GetString(TimeAway::kRateKey, "");
    if (const auto r = TimeAway::GoldRate::Parse(saved)) {
        rate.Seed(*r);
    } else {
        if (!saved.empty())
            engine::Log::Warning(std::string("PlayWatch: \"") + TimeAway::kRateKey + "\" is \"" + saved +
                                 "\", not a rate of gold per second; the rate starts again from play");
        rate.Seed(0);
    }
    lastGold = PlayStats::GoldEarnedThisRun();
}

void PlayWatch::MeasureAbsence() {
    measured = true;
    const std::string text = engine::PlayerPrefs::GetString(TimeAway::kLastSeenKey, "");
    if (text.empty()) return;  // the first run: nothing was earned away
    long long seen = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seen);
    if (ec != std::errc() || end != text.data() + text.size() || seen <= 0) {
        engine::Log::Warning(std::string("PlayWatch: \"") + TimeAway::kLastSeenKey + "\" is \"" + text +
                             "\", not a time; no time-away reward this once");
        return;
    }
    const Play play = ReadPlay();
    TimeAway::Input in;
    in.goldPerSecond = rate.PerSecond();
    in.awaySeconds = engine::WallClock::Now() - seen;
    in.seeds = play.seeds;
    in.maxSeeds = play.maxSeeds;
    in.secondsPerSeed = play.secondsPerSeed;
    TimeAway::Reward reward = TimeAway::Compute(in);
    if (!reward.note.empty()) engine::Log::Warning("PlayWatch: " + reward.note);
    engine::Log::Info("PlayWatch: away " + std::to_string(in.awaySeconds) + " s at " + rate.Format() +
                      " gold/s: " + std::to_string(reward.gold) + " gold, " + std::to_string(reward.seeds) + " seeds");
    if (!TimeAwayOn()) {
        engine::Log::Info("PlayWatch: the time-away reward is off in the comfort settings; nothing is offered");
        return;
    }
    // The moment moves on now, so a restart before the reward is taken cannot pay twice.
    engine::PlayerPrefs::SetString(TimeAway::kLastSeenKey, std::to_string(engine::WallClock::Now()));
    engine::PlayerPrefs::Save();
    if (reward.due) pending = reward;
}

void PlayWatch::OfferWhenPlayRuns() {
    if (!pending) return;
    const Play play = ReadPlay();
    if (!play.started || !Bound().offer) return;
    // Seeds are counted against the store as it is now, not as it was at the start.
    TimeAway::Reward reward = *pending;
    reward.seeds = std::min(reward.seeds, std::max(0, play.maxSeeds - play.seeds));
    if (Bound().offer(reward)) pending.reset();
}

void PlayWatch::Update() {
    // Measured once the field is loaded: the seed store's size comes with it.
    if (!measured && ReadPlay().ready) MeasureAbsence();
    OfferWhenPlayRuns();
    const long long gold = PlayStats::GoldEarnedThisRun();
    if (gold > lastGold) rate.AddGold(gold - lastGold);
    lastGold = gold;
    const Play play = ReadPlay();
    if (play.started && !play.paused) {
        const float dt = engine::Time::deltaTime();
        rate.Advance(dt);
        sinceBackup += dt;
        sinceLevelNote += dt;
        if (sinceBackup >= SaveBackup::kRollingSeconds) {
            sinceBackup = 0;
            SaveBackup::Keep(GameConfig::instance()->GetGameData(), "the progress of the last ten minutes of play",
                             SaveBackup::Kind::Rolling);
        }
        if (sinceLevelNote >= 1) {
            sinceLevelNote = 0;
            PlayStats::NoteEnemyLevel(GameConfig::instance()->GetEnemyLevel(), Bound().playSeconds ? Bound().playSeconds() : 0);
        }
    }
    sinceSave += engine::Time::unscaledDeltaTime();
    if (sinceSave >= kSaveEverySeconds && ReadPlay().started) SaveNow();
}

void PlayWatch::SkipGoldSoFar() { lastGold = PlayStats::GoldEarnedThisRun(); }

void PlayWatch::SaveNow() {
    sinceSave = 0;
    engine::PlayerPrefs::SetString(TimeAway::kRateKey, rate.Format());
    // The moment is kept only while the reward is on: with it off the store holds no wall-clock
    // time of ours, and a seeded run stays the same from one day to the next.
    if (TimeAwayOn())
        engine::PlayerPrefs::SetString(TimeAway::kLastSeenKey, std::to_string(engine::WallClock::Now()));
    if (!engine::PlayerPrefs::Save()) engine::Log::Error("PlayWatch: the rate and the time are not saved; the store cannot be written");
}

void PlayWatch::OnApplicationPause(bool paused) {
    if (paused) {
        if (ReadPlay().started) SaveNow();
        return;
    }
    if (ReadPlay().started) MeasureAbsence();
}

void PlayWatch::OnApplicationQuit() {
    if (ReadPlay().started) SaveNow();
    ComponentSingleton<PlayWatch>::OnApplicationQuit();
}
