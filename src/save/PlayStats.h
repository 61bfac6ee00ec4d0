#pragma once
// The statistics screen's running totals, each under a preference key of its own ("Stats..."),
// never in the save document: kills, fusions, skill uses, videos, gold and diamonds earned and
// spent, the highest enemy level, and the track of the enemy level over play time for the chart.
// Totals stop at INT32_MAX. Written to the store at once and flushed with the next save of it.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace PlayStats {

enum Counter : int {
    EnemyKills,
    BossKills,
    Fusions,
    SkillUses,
    Videos,
    GoldEarned,
    GoldSpent,
    DiamondEarned,
    DiamondSpent,
    TopEnemyLevel,
    kCounterCount,
};
// Points kept on the level track; when full, every other old point is dropped.
inline constexpr std::size_t kMaxTrackPoints = 120;
inline constexpr const char* kTrackKey = "StatsLevelTrack";

// The preference key of a counter.
const char* Key(Counter counter);
// Reads every key (damaged values are logged and read as 0 / an empty track).
void Load();
int Get(Counter counter);
// Adds `amount` (ignored unless positive), stopping at INT32_MAX.
void Add(Counter counter, int amount);
// An achievement report of the game (kind, target, amount): kills, skill uses, gold and diamonds.
void Report(int achieveKind, int targetId, int amount);
// Gold earned in this process, for rates measured from it.
int64_t GoldEarnedThisRun();
// The enemy level reached at `playSeconds`: raises the highest level and, when it changed,
// adds a point to the track.
void NoteEnemyLevel(int level, int playSeconds);
// (play seconds, enemy level) points, oldest first.
const std::vector<std::pair<int, int>>& Track();
// "seconds:level,..." and back; the parser stops at the first damaged point, reporting it.
std::string FormatTrack(const std::vector<std::pair<int, int>>& track);
std::vector<std::pair<int, int>> ParseTrack(std::string_view text, std::string* error = nullptr);

}  // namespace PlayStats
