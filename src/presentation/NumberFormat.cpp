#include "presentation/NumberFormat.h"

#include <array>

namespace NumberFormat {

namespace {

Notation current = Notation::Plain;

// Magnitude of a value without overflow at INT64_MIN.
uint64_t Magnitude(int64_t value) {
    return value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
}

std::string Short(uint64_t v) {
    if (v < 1000) return std::to_string(v);
    // Three significant digits, rounded half up in integers: 999950 must become 1.00M, not 1000K.
    int exponent = 0;
    uint64_t scale = 1;
    while (v / scale >= 10) {
        scale *= 10;
        ++exponent;
    }
    const uint64_t divisor = scale / 100;
    uint64_t digits = (v + divisor / 2) / divisor;
    if (digits >= 1000) {
        digits /= 10;
        ++exponent;
    }
    const std::string d = std::to_string(digits);  // three digits
    constexpr std::array<const char*, 4> kUnits{"", "K", "M", "B"};
    std::string out;
    if (exponent / 3 >= static_cast<int>(kUnits.size())) {
        out.append(d, 0, 1).append(".").append(d, 1, 2).append("e").append(std::to_string(exponent));
        return out;
    }
    const std::size_t whole = static_cast<std::size_t>(exponent % 3) + 1;
    out.append(d, 0, whole);
    if (whole < 3) out.append(".").append(d, whole, std::string::npos);
    out.append(kUnits[exponent / 3]);
    return out;
}

// The two highest groups of four digits, each with its unit; lower groups are dropped (never
// rounded up, so a price never reads as more than it is).
std::string Korean(uint64_t v) {
    if (v < 10000) return std::to_string(v);
    constexpr std::array<const char*, 5> kUnits{"", "만", "억", "조", "경"};
    std::array<uint64_t, 5> groups{};
    int top = 0;
    for (int i = 0; i < 5 && v > 0; ++i) {
        groups[i] = i == 4 ? v : v % 10000;
        v = i == 4 ? 0 : v / 10000;
        if (groups[i]) top = i;
    }
    std::string out = std::to_string(groups[top]);
    out.append(kUnits[top]);
    if (top > 0 && groups[top - 1]) out.append(kGroupSpace).append(std::to_string(groups[top - 1])).append(kUnits[top - 1]);
    return out;
}

}  // namespace

std::string Format(int64_t value, Notation notation) {
    const uint64_t v = Magnitude(value);
    std::string out = notation == Notation::Short ? Short(v) : notation == Notation::Korean ? Korean(v) : std::to_string(v);
    if (value < 0) out.insert(out.begin(), '-');
    return out;
}

std::string Format(int64_t value) { return Format(value, current); }

Notation Current() { return current; }

void SetCurrent(int notation) {
    current = notation >= 0 && notation < kNotationCount ? static_cast<Notation>(notation) : Notation::Plain;
}

}  // namespace NumberFormat
