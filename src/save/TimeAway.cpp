/*
 * Works out what a player is owed for time spent away, and measures the gold income that such pay
 * is based on. Compute and Doubled are pure calculations that limit gold to the int range and
 * seeds to the free room. GoldRate holds a ring of time buckets: AddGold fills the current one,
 * Advance moves time on, and PerSecond averages over the whole ring.
 */
#include "save/TimeAway.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace TimeAway {

Reward Compute(const Input& input) {
    Reward r;
    if (input.awaySeconds < 0) {
        r.note = "the clock went back by " + std::to_string(-input.awaySeconds) + " s; nothing is paid for the time away";
        return r;
    }
    if (input.awaySeconds < kMinSeconds) return r;
    r.seconds = std::min(input.awaySeconds, kCapSeconds);
    if (input.awaySeconds > kCapSeconds)
        r.note = "the clock moved " + std::to_string(input.awaySeconds) + " s forward, past the " +
                 std::to_string(kCapSeconds / 3600) + "-hour cap; only the cap is paid";
    // A negative, infinite or NaN rate counts as zero, so a bad input pays no gold but can still
    // pay seeds.
    const double rate = std::isfinite(input.goldPerSecond) ? std::max(0.0, input.goldPerSecond) : 0.0;
    const double gold = std::floor(rate * static_cast<double>(r.seconds) * kPayShare);
    // Compared as doubles before the cast, because casting a double beyond the int range is
    // undefined.
    r.gold = gold >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int>(gold);
    const int room = std::max(0, input.maxSeeds - std::max(0, input.seeds));
    if (input.secondsPerSeed > 0 && std::isfinite(input.secondsPerSeed)) {
        const double made = std::floor(static_cast<double>(r.seconds) / input.secondsPerSeed);
        // The minimum is taken before the cast, so a tiny seed time cannot overflow. With 1000
        // paid seconds at 300 s a seed, 3 are made; with room for 2, 2 are paid.
        r.seeds = static_cast<int>(std::min<double>(made, room));
    }
    r.due = r.gold > 0 || r.seeds > 0;
    return r;
}

Reward Doubled(const Reward& reward, int seeds, int maxSeeds) {
    Reward r = reward;
    r.gold = reward.gold > INT32_MAX / 2 ? INT32_MAX : reward.gold * 2;
    // Room is counted afresh from the seeds passed in: a reward of 4 with 8 of 10 held gives 2,
    // not 8. The due flag is copied unchanged.
    const int room = std::max(0, maxSeeds - std::max(0, seeds));
    r.seeds = std::min(room, reward.seeds > INT32_MAX / 2 ? INT32_MAX : reward.seeds * 2);
    return r;
}

void GoldRate::Seed(double perSecond) {
    if (!std::isfinite(perSecond) || perSecond < 0) perSecond = 0;
    // The other buckets are filled as if the rate had held for their full span, and the current
    // one starts empty, so PerSecond returns the seeded rate at once.
    buckets.fill(perSecond * kBucketSeconds);
    spans.fill(kBucketSeconds);
    head = 0;
    buckets[head] = 0;
    spans[head] = 0;
}

void GoldRate::AddGold(int64_t gold) {
    if (gold > 0) buckets[head] += static_cast<double>(gold);
}

void GoldRate::Advance(float seconds) {
    // Written as a negated comparison so that NaN is refused too; an infinite value would keep the
    // loop below from ending.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    while (seconds > 0) {
        const float take = std::min(seconds, kBucketSeconds - spans[head]);
        spans[head] += take;
        seconds -= take;
        if (spans[head] >= kBucketSeconds) {
            // Stepping on overwrites the oldest bucket, which then drops out of the average. A
            // long step may pass through several buckets.
            head = (head + 1) % kBuckets;
            buckets[head] = 0;
            spans[head] = 0;
        }
    }
}

double GoldRate::PerSecond() const {
    double gold = 0, time = 0;
    for (int i = 0; i < kBuckets; ++i) {
        gold += buckets[i];
        time += spans[i];
    }
    return time > 0 ? gold / time : 0;
}

std::string GoldRate::Format() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", PerSecond());
    return buf;
}

std::optional<double> GoldRate::Parse(std::string_view text) {
    // Digits first: strtod would also take leading spaces, signs, "nan" and hex.
    if (text.empty() || text.size() > 32 || text[0] < '0' || text[0] > '9') return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v) || v < 0 || v > static_cast<double>(INT32_MAX)) return std::nullopt;
    return v;
}

}  // namespace TimeAway
