#include "engine/core/WallClock.h"

#include <atomic>
#include <chrono>
#include <cstdio>

namespace engine {
namespace {

// Atomics: analytics and HTTP threads read the clock while the main thread moves it.
std::atomic<int64_t> offsetSeconds{0};
std::atomic<bool> frozen{false};
std::atomic<int64_t> frozenMillis{0};

int64_t BaseMillis() {
    if (frozen.load()) return frozenMillis.load();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t FloorDiv(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
    return quotient;
}

}  // namespace

int64_t WallClock::NowMillis() { return BaseMillis() + offsetSeconds.load() * 1000; }

int64_t WallClock::Now() { return FloorDiv(NowMillis(), 1000); }

int64_t WallClock::SecondsSince2000() { return Now() - kUnixAt2000; }

void WallClock::SetOffset(int64_t seconds) { offsetSeconds.store(seconds); }

void WallClock::Advance(int64_t seconds) { offsetSeconds.fetch_add(seconds); }

int64_t WallClock::Offset() { return offsetSeconds.load(); }

void WallClock::SetFixed(std::optional<int64_t> unixSeconds) {
    if (unixSeconds) frozenMillis.store(*unixSeconds * 1000);
    frozen.store(unixSeconds.has_value());
}

std::string WallClock::FormatDate(int64_t unixSeconds) {
    using namespace std::chrono;
    // Years 1 to 9999 only: the calendar arithmetic overflows far outside, and no saved time
    // of the game lies there.
    constexpr int64_t kFirst = -62135596800;  // 0001-01-01 00:00
    constexpr int64_t kLast = 253402300799;   // 9999-12-31 23:59:59
    unixSeconds = unixSeconds < kFirst ? kFirst : (unixSeconds > kLast ? kLast : unixSeconds);
    // Floor division keeps times before 1970 on the right calendar day.
    const int64_t days = FloorDiv(unixSeconds, 86400);
    const int64_t secondsOfDay = unixSeconds - days * 86400;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(secondsOfDay / 3600), static_cast<int>(secondsOfDay % 3600 / 60));
    return text;
}

}  // namespace engine
