#pragma once
// The one formatter of every figure the player reads: counters, prices, rewards, HP. Three
// notations, chosen in the comfort settings: plain digits (the game's own look, the default),
// short form with three significant digits (1.23K, 45.6M, 7.89B, then 1.00e12) and Korean
// units of ten thousand (1만 2345, 3억 4567만). Negative figures keep their sign in front.

#include <cstdint>
#include <string>

namespace NumberFormat {

enum class Notation : int { Plain = 0, Short = 1, Korean = 2 };
// Between the groups of the Korean units: a no-break space, so a label never wraps a figure.
inline constexpr const char* kGroupSpace = "\u00A0";
inline constexpr int kNotationCount = 3;

// `value` in `notation`.
std::string Format(int64_t value, Notation notation);
// `value` in the notation in use.
std::string Format(int64_t value);
// The notation in use (Plain until set).
Notation Current();
// Sets the notation in use; numbers outside 0..2 fall back to Plain.
void SetCurrent(int notation);

}  // namespace NumberFormat
