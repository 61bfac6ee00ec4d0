#pragma once
// The one place game code reads wall-clock time. Tests and the script command `clock S` move it
// with an offset or freeze it; game time (frames, routines) never comes from here.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class WallClock {
public:
    // Seconds since 1970-01-01 00:00 UTC, offset and freeze applied.
    static int64_t Now();
    // Milliseconds since 1970-01-01 00:00 UTC, offset and freeze applied.
    static int64_t NowMillis();
    // Whole seconds since 2000-01-01 00:00 UTC: the game's saved-time format.
    static int64_t SecondsSince2000();

    // Replaces the offset added to every reading.
    static void SetOffset(int64_t seconds);
    // Moves the clock by `seconds` (negative goes back), frozen or not.
    static void Advance(int64_t seconds);
    static int64_t Offset();
    // Freezes the clock at `unixSeconds` (before the offset); nullopt lets it run again.
    static void SetFixed(std::optional<int64_t> unixSeconds);

    // "yyyy-mm-dd HH:MM" in UTC.
    static std::string FormatDate(int64_t unixSeconds);

    static constexpr int64_t kUnixAt2000 = 946684800;
};

}  // namespace engine
