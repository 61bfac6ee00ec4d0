#pragma once
// The game's one seedable random generator. The mapping from generator output to ranges is our
// own code, so a seed gives the same sequence with any compiler and standard library.

#include <cstdint>

namespace engine {

// PCG32 (XSH RR 64/32): 64 bits of state, an odd stream increment, 32-bit output.
class Pcg32 {
public:
    explicit Pcg32(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL);
    // Next 32 random bits.
    uint32_t Next();
    // Uniform in [0, bound) without modulo bias; 0 when bound is 0.
    uint32_t Bounded(uint32_t bound);

private:
    uint64_t state = 0;
    uint64_t increment = 1;
};

class Random {
public:
    // Restarts the sequence; the same seed replays the same values.
    static void InitState(uint32_t seed);
    // Uniform in [min, max); min when equal; uniform in (max, min] when max < min.
    static int Range(int min, int max);
    // Uniform in [min, max], both ends reachable (the order of the bounds does not matter).
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends reachable.
    static float Value();
    // The shared generator, for callers that need raw bits.
    static Pcg32& Generator();
};

}  // namespace engine
