/*
 * Keeps running totals and a level-over-time track in memory and mirrors changes to the preference
 * store. Report turns game events into Add calls, and Add and NoteEnemyLevel each write the
 * changed value under its own key. Load has to run before either of them, because they write what
 * is in memory and would replace stored totals with counts started from zero. The track goes
 * through FormatTrack on the way out and ParseTrack on the way in, so the two must agree on the
 * text form.
 */
#include "save/PlayStats.h"

#include <array>
#include <charconv>
#include <climits>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace PlayStats {

namespace {

// Indexed by Counter, so the order must match the enum; swapping two entries would attach saved
// totals to the wrong counter.
constexpr std::array<const char*, kCounterCount> kKeys{
    "StatsEnemyKills", "StatsBossKills",     "StatsFusions",      "StatsSkillUses",   "StatsVideos",
    "StatsGoldEarned", "StatsGoldSpent",     "StatsDiamondEarned", "StatsDiamondSpent", "StatsTopEnemy"};

// Achievement kinds as the game reports them (kind 0 is the seed-boost skill).
constexpr int kBossKill = 1, kEnemyKill = 2, kFocus = 4, kRage = 5, kAcc = 6, kGetGold = 7, kGetDiamond = 8,
              kUseGold = 9, kUseDiamond = 10, kSeedBoost = 0;

std::array<int, kCounterCount> counts{};
std::vector<std::pair<int, int>> track;
// Not saved and not reset by Load; 64 bits wide, so it goes on counting after the saved GoldEarned
// total has stopped at its limit.
int64_t goldThisRun = 0;

void Store(Counter c) { engine::PlayerPrefs::SetInt(kKeys[c], counts[c]); }

}  // namespace

const char* Key(Counter counter) { return kKeys[counter]; }

void Load() {
    for (int c = 0; c < kCounterCount; ++c) {
        const int v = engine::PlayerPrefs::GetInt(kKeys[c], 0);
        if (v < 0) {
            engine::Log::Warning(std::string("PlayStats: \"") + kKeys[c] + "\" is " + std::to_string(v) +
                                 "; totals are 0 or more, read as 0");
            counts[c] = 0;
        } else {
            counts[c] = v;
        }
    }
    std::string error;
    track = ParseTrack(engine::PlayerPrefs::GetString(kTrackKey, ""), &error);
    if (!error.empty()) engine::Log::Warning("PlayStats: \"" + std::string(kTrackKey) + "\": " + error + "; the points before it are kept");
}

int Get(Counter counter) { return counts[counter]; }

void Add(Counter counter, int amount) {
    if (amount <= 0) return;
    // Compares before adding, so the sum cannot overflow: at 2147483640 plus 10, the count exceeds
    // 2147483637 and becomes INT32_MAX.
    counts[counter] = counts[counter] > INT32_MAX - amount ? INT32_MAX : counts[counter] + amount;
    if (counter == GoldEarned) goldThisRun += amount;
    Store(counter);
}

void Report(int achieveKind, int targetId, int amount) {
    (void)targetId;
    switch (achieveKind) {
        // A boss kill counts once whatever the amount, as does a skill use below; enemy kills and
        // currencies add the amount.
        case kBossKill: Add(BossKills, 1); break;
        case kEnemyKill: Add(EnemyKills, amount); break;
        case kFocus:
        case kRage:
        case kAcc:
        case kSeedBoost: Add(SkillUses, 1); break;
        case kGetGold: Add(GoldEarned, amount); break;
        case kGetDiamond: Add(DiamondEarned, amount); break;
        case kUseGold: Add(GoldSpent, amount); break;
        case kUseDiamond: Add(DiamondSpent, amount); break;
        default: break;
    }
}

int64_t GoldEarnedThisRun() { return goldThisRun; }

void NoteEnemyLevel(int level, int playSeconds) {
    if (level <= 0) return;
    if (level > counts[TopEnemyLevel]) {
        counts[TopEnemyLevel] = level;
        Store(TopEnemyLevel);
    }
    // Compares with the last point, not the highest level, so a drop in level is charted too.
    if (!track.empty() && track.back().second == level) return;
    // Time never runs backwards on the track; ParseTrack would reject such a point and drop all
    // that follow it.
    if (!track.empty() && playSeconds < track.back().first) playSeconds = track.back().first;
    track.emplace_back(playSeconds, level);
    if (track.size() > kMaxTrackPoints) {
        // Thin the older half so the chart keeps its whole span at a coarser grain.
        std::vector<std::pair<int, int>> thinned;
        // At 121 points the first 60 lose their odd indexes and the other 61 stay, leaving 91.
        for (std::size_t i = 0; i < track.size(); ++i)
            if (i % 2 == 0 || i >= track.size() / 2) thinned.push_back(track[i]);
        track = std::move(thinned);
    }
    engine::PlayerPrefs::SetString(kTrackKey, FormatTrack(track));
}

const std::vector<std::pair<int, int>>& Track() { return track; }

std::string FormatTrack(const std::vector<std::pair<int, int>>& points) {
    std::string out;
    for (const auto& [t, level] : points) {
        if (!out.empty()) out += ',';
        out += std::to_string(t) + ":" + std::to_string(level);
    }
    return out;
}

std::vector<std::pair<int, int>> ParseTrack(std::string_view text, std::string* error) {
    std::vector<std::pair<int, int>> points;
    while (!text.empty() && points.size() < kMaxTrackPoints * 2) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        const std::size_t colon = entry.find(':');
        // The -1 start values matter: from_chars leaves them untouched on an empty or overflowing
        // number, so ":5" passes the pointer check but fails t >= 0.
        int t = -1, level = -1;
        const bool ok = colon != std::string_view::npos &&
                        std::from_chars(entry.data(), entry.data() + colon, t).ptr == entry.data() + colon &&
                        std::from_chars(entry.data() + colon + 1, entry.data() + entry.size(), level).ptr ==
                            entry.data() + entry.size() &&
                        t >= 0 && level >= 1 && (points.empty() || t >= points.back().first);
        if (!ok) {
            if (error) *error = "point \"" + std::string(entry) + "\" is not seconds:level in time order";
            break;
        }
        points.emplace_back(t, level);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return points;
}

}  // namespace PlayStats
