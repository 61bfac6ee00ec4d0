#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

Pcg32::Pcg32(uint64_t seed, uint64_t stream) : increment((stream << 1u) | 1u) {
    // The reference seeding: step once, mix in the seed, step again.
    Next();
    state += seed;
    Next();
}

uint32_t Pcg32::Next() {
    const uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

uint32_t Pcg32::Bounded(uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-shift; the rejection zone removes the bias of the low bits.
    uint64_t product = uint64_t{Next()} * bound;
    auto low = static_cast<uint32_t>(product);
    if (low < bound) {
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = uint64_t{Next()} * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32u);
}

void Random::InitState(uint32_t seed) { Generator() = Pcg32(seed); }

Pcg32& Random::Generator() {
    // Function-local so that code running during static initialisation still gets a seeded one.
    static Pcg32 generator;
    return generator;
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    // Spans up to 2^32 - 1 fit in 32 bits once computed in 64.
    if (min < max) {
        const auto span = static_cast<uint32_t>(int64_t{max} - min);
        return static_cast<int>(int64_t{min} + Generator().Bounded(span));
    }
    const auto span = static_cast<uint32_t>(int64_t{min} - max);
    return static_cast<int>(int64_t{max} + 1 + Generator().Bounded(span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1.0 reachable.
    constexpr float kTop = 16777215.0f;
    return static_cast<float>(Generator().Next() >> 8u) / kTop;
}

float Random::Range(float min, float max) {
    const float t = Value();
    // Kept as separate statements so no compiler fuses them into one multiply-add, which would
    // round differently on some targets and break replays.
    const float span = max - min;
    const float offset = span * t;
    const float value = min + offset;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

}  // namespace engine
