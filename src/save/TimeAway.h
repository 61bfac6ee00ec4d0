#pragma once
// What the field earned while the game was away: the gold rate of the last minutes of play
// times the time away (at most kCapSeconds, paid at half rate), plus the seeds the seed
// generator would have stored, up to the store's capacity. The rate is a rolling measure kept
// under its own preference key; the moment the game was last seen, under another.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace TimeAway {

inline constexpr int64_t kCapSeconds = 8 * 3600;
// Shorter absences (and app switches) pay nothing.
inline constexpr int64_t kMinSeconds = 60;
inline constexpr double kPayShare = 0.5;
inline constexpr const char* kRateKey = "AwayGoldRate";      // gold per second, decimal text
inline constexpr const char* kLastSeenKey = "AwayLastSeen";  // seconds since 1970, decimal text

struct Input {
    double goldPerSecond = 0;
    int64_t awaySeconds = 0;
    int seeds = 0;         // in the store now
    int maxSeeds = 0;      // the store's capacity
    float secondsPerSeed = 0;
};

struct Reward {
    bool due = false;      // there is something to pay
    int64_t seconds = 0;   // the time paid for (after the cap)
    int gold = 0;
    int seeds = 0;
    std::string note;      // why less (or nothing) is paid: a clock moved back or past the cap
};

// The reward of an absence.
Reward Compute(const Input& input);
// The reward doubled (a watched video): gold stops at INT32_MAX, seeds at the store's room.
Reward Doubled(const Reward& reward, int seeds, int maxSeeds);

// Gold per second over the last kWindowSeconds of play, in buckets of kBucketSeconds.
class GoldRate {
public:
    static constexpr int kBuckets = 30;
    static constexpr float kBucketSeconds = 10;
    static constexpr float kWindowSeconds = kBuckets * kBucketSeconds;

    // A saved rate fills the whole window, so a restart carries it on.
    void Seed(double perSecond);
    void AddGold(int64_t gold);
    // Play time passes (paused time does not count).
    void Advance(float seconds);
    double PerSecond() const;
    // "%.4f" of the rate; Parse takes it back (none for text that is not a finite rate of 0 or more).
    std::string Format() const;
    static std::optional<double> Parse(std::string_view text);

private:
    std::array<double, kBuckets> buckets{};
    std::array<float, kBuckets> spans{};
    int head = 0;
};

}  // namespace TimeAway
