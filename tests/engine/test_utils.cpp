/*
 * Checks the engine's general services (log, random numbers, clock, files and folders, device
 * facts, text decoding, JSON) by calling them directly and comparing results with literal values.
 * Much of what they hold is process-wide, so tests that change the log level, clock, data paths,
 * language or environment put them back through a scope object, TearDown or a closing call. File
 * tests work in a temporary folder that the UtilsFolderTest fixture makes before each test and
 * deletes after it. Where a failure or refusal is expected, a LogCapture opened before the call
 * lets the test check the message as well as the result.
 */
#include "engine/core/Application.h"
#include "engine/platform/Device.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TextDecode.h"
#include "engine/core/WallClock.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/NeverBlocks.h"
#include "support/StrictLogTest.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// mkdtemp replaces the X characters in place, so it needs the string's own writable buffer, and
// pattern then holds the real name. An empty path means failure, which SetUp turns into a failed
// assertion.
fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "sr-utils-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Reads with a plain stream, so checks on written files do not depend on the engine's own readers.
// A missing file gives an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes can be read back
// on the next line. Parent folders must already exist.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable, which differs from setting it to empty. Only the name's
    // pointer is kept, so it must outlive the object; literals do.
    ScopedEnv(const char* name, const char* value) : name(name) {
        // Copied into a string first, because the setenv below may invalidate what getenv
        // returned.
        if (const char* old = std::getenv(name)) previous = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // A variable that did not exist before is removed again rather than left empty.
    ~ScopedEnv() {
        if (previous) setenv(name, previous->c_str(), 1);
        else unsetenv(name);
    }
    // A copy would restore the old value a second time, at the wrong moment.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

// Gives each test its own empty folder in dir, so files of one test cannot reach another.
class UtilsFolderTest : public testing_support::StrictLogTest {
protected:
    void SetUp() override { StrictLogTest::SetUp(); ASSERT_FALSE((dir = MakeTempDir()).empty()); }
    void TearDown() override { fs::remove_all(dir); StrictLogTest::TearDown(); }
    fs::path dir;
};

// ---- Log ----

TEST(Log, CaptureRecordsEveryLevelWhateverTheThreshold) {
    const LogLevel saved = Log::Level();
    // The highest threshold used here, so the three lower lines are captured only if capturing
    // ignores it.
    Log::SetLevel(LogLevel::Error);
    std::vector<LogLine> lines;
    {
        LogCapture capture;
        Log::Debug("d");
        Log::Info("i");
        Log::Warning("w");
        Log::ExpectError("e");
        Log::Error("e");
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "w"));
        EXPECT_FALSE(capture.Contains(LogLevel::Error, "w"));
        EXPECT_EQ(capture.CountAtLeast(LogLevel::Warning), 2);
        // Copied out because the capture ends with this scope, while the checks below run after
        // the threshold is restored.
        lines = capture.Lines();
    }
    Log::SetLevel(saved);
    // Five calls but four lines: ExpectError records none of its own.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, LogLevel::Debug);
    EXPECT_EQ(lines[3].level, LogLevel::Error);
    EXPECT_EQ(lines[3].text, "e");
    Log::Info("after the capture");
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(UtilsFolderTest, LogFileAppendsLinesAtOrAboveTheThreshold) {
    // The logs folder does not exist yet, so OpenFile has to create it.
    const fs::path file = dir / "logs" / "game.log";
    const LogLevel saved = Log::Level();
    Log::SetStderrEnabled(false);
    Log::SetLevel(LogLevel::Warning);
    // The second pass opens the file that the first one wrote, so an open that truncated would
    // lose "run 0".
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(Log::OpenFile(file.string()));
        Log::Info("hidden");
        Log::Warning("run " + std::to_string(run));
        // Flushed per line: the text is there before the file is closed.
        EXPECT_NE(ReadFile(file).find("[Warning] run " + std::to_string(run) + "\n"), std::string::npos);
        Log::CloseFile();
    }
    Log::SetLevel(saved);
    Log::SetStderrEnabled(true);
    EXPECT_EQ(ReadFile(file), "[Warning] run 0\n[Warning] run 1\n");
}

// Text from outside (a message's sender, a file name, a server's answer) cannot start a line of
// its own nor reach the terminal as a control sequence: each call is one line, its controls shown.
TEST_F(UtilsFolderTest, ControlCharactersAreWrittenEscapedSoEachCallIsOneLine) {
    const struct {
        std::string raw;
        std::string written;
    } cases[] = {
        {"sender\n[Error] forged line", "sender\\n[Error] forged line"},
        {"a\r\tb", "a\\r\\tb"},
        {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"c1 \xc2\x9b" "2J and \xc2\x85", "c1 \\u009b2J and \\u0085"},
        {"plain, caf\xc3\xa9, \xc2\xa0 and \xe2\x80\xa8 stay", "plain, caf\xc3\xa9, \xc2\xa0 and \xe2\x80\xa8 stay"},
        {"a cut C1 \xc2", "a cut C1 \xc2"},
    };
    const fs::path file = dir / "game.log";
    Log::SetStderrEnabled(false);
    ASSERT_TRUE(Log::OpenFile(file.string()));
    std::string expected;
    {
        LogCapture capture;
        for (const auto& c : cases) {
            Log::Info(c.raw);
            EXPECT_EQ(Log::Escape(c.raw), c.written);
            EXPECT_EQ(capture.Lines().back().text, c.written) << "the capture holds what is written";
            // Collects what the file must hold, so the final comparison shows that file and
            // capture got the same text.
            expected += "[Info] " + c.written + "\n";
        }
    }
    Log::CloseFile();
    Log::SetStderrEnabled(true);
    EXPECT_EQ(ReadFile(file), expected);
}

TEST(Log, LinesFromManyThreadsAreAllCapturedWhole) {
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int n = 0; n < 500; ++n) Log::Debug("thread " + std::to_string(t) + " line " + std::to_string(n));
        });
    }
    // The threads must be finished before the lines are read, or the count could fall short of 4 x
    // 500 = 2000.
    for (std::thread& thread : threads) thread.join();
    const std::vector<LogLine> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2000u);
    // rfind with position 0 is a prefix test. The order between threads is left open; only the
    // count and each line's start are checked.
    EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [](const LogLine& l) { return l.text.rfind("thread ", 0) == 0; }));
}

// ---- Random ----

TEST(Random, Pcg32MatchesThePublishedReferenceSequence) {
    // First outputs of the reference implementation seeded with (42, 54).
    Pcg32 rng(42u, 54u);
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (const uint32_t value : expected) EXPECT_EQ(rng.Next(), value);
}

TEST(Random, SameSeedReplaysTheSameValuesAndOtherSeedsDiffer) {
    // Reseeds, then mixes integer, float and unit draws, so all three must use the seeded state.
    // Integers below 1000 are exact as floats, so comparing with == loses nothing.
    auto draw = [](uint32_t seed) {
        Random::InitState(seed);
        std::vector<float> values;
        for (int n = 0; n < 50; ++n) {
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::Range(-2.5f, 2.5f));
            values.push_back(Random::Value());
        }
        return values;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(Random, SeedOneGivesTheSameRangesOnEveryBuild) {
    // Recorded once from this generator. Replays and the determinism scenarios rest on these
    // exact values: if this fails, the range mapping changed, and every recorded run with it.
    Random::InitState(1);
    std::vector<int> ints;
    for (int n = 0; n < 8; ++n) ints.push_back(Random::Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{93, 69, 96, 64, 30, 76, 12, 51}));
    // These draws continue the same stream after the eight integers, so adding, removing or moving
    // a draw above changes the values expected here.
    EXPECT_EQ(Random::Range(10.0f, 20.0f), 11.7739496f);
    EXPECT_EQ(Random::Range(5, -5), -4);
}

struct IntRangeCase {
    int min, max;
    int low, high;  // inclusive bounds every draw must keep
};

TEST(Random, IntRangeKeepsItsBoundsAndReachesBothEnds) {
    // The second argument is excluded whichever way the range runs: (0, 10) gives 0 to 9, while
    // (5, 0) gives 1 to 5. Equal arguments give that value, and the rows at the integer limits
    // catch overflow in computing the span.
    const IntRangeCase cases[] = {
        {0, 10, 0, 9},       {-5, 5, -5, 4},           {3, 4, 3, 3},     {7, 7, 7, 7},
        {5, 0, 1, 5},        {-1, -3, -2, -1},          {INT_MIN, INT_MIN + 3, INT_MIN, INT_MIN + 2},
        {INT_MAX - 3, INT_MAX, INT_MAX - 3, INT_MAX - 1}, {INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX},
    };
    Random::InitState(99);
    for (const IntRangeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ", " + std::to_string(c.max));
        bool lowSeen = false, highSeen = false;
        for (int n = 0; n < 4000; ++n) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
            lowSeen |= v == c.low;
            highSeen |= v == c.high;
        }
        // Widened to 64 bits because the span of the last row does not fit an int. With billions
        // of values, 4000 draws cannot be expected to hit both ends, so that row checks only the
        // bounds.
        const bool wide = int64_t{c.high} - c.low > 100;
        if (!wide) {
            EXPECT_TRUE(lowSeen && highSeen);
        }
    }
}

TEST(Random, IntRangeIsRoughlyUniform) {
    Random::InitState(12345);
    for (const int span : {2, 3, 7, 10, 37, 100}) {
        SCOPED_TRACE(span);
        // Scaling by the span gives each value an expected count of 2000, whatever the span.
        const int draws = 2000 * span;
        std::vector<int> counts(static_cast<std::size_t>(span));
        // The range starts at -3, so negative results are covered too; adding 3 maps it to indices
        // 0 to span - 1.
        for (int n = 0; n < draws; ++n) ++counts[static_cast<std::size_t>(Random::Range(-3, span - 3) + 3)];
        // Chi-square against uniform; the bound is far in the tail (p < 1e-6) for these spans.
        double chi = 0;
        const double expected = static_cast<double>(draws) / span;
        for (const int count : counts) chi += (count - expected) * (count - expected) / expected;
        // The limit grows with the span: for 2 it is 2 + 10 * 2 + 20 = 42, for 100 about 261.
        EXPECT_LT(chi, span + 10.0 * std::sqrt(2.0 * span) + 20.0);
    }
}

TEST(Random, FloatRangeStaysInsideClosedBounds) {
    struct Case {
        float min, max;
    };
    // Covers reversed bounds, a range of zero width, and very small and very large magnitudes,
    // where rounding could push a result past an end.
    const Case cases[] = {{0.0f, 1.0f}, {-3.5f, 2.25f}, {2.0f, -2.0f}, {5.0f, 5.0f}, {1e-7f, 2e-7f}, {-1e30f, 1e30f}};
    Random::InitState(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ", " + std::to_string(c.max));
        const float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
        double sum = 0;
        for (int n = 0; n < 20000; ++n) {
            const float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
            sum += v;
        }
        // One percent of the width is about five standard deviations of the mean of 20000 uniform
        // draws. The small constant keeps the tolerance above zero when both bounds are equal.
        EXPECT_NEAR(sum / 20000, (double{low} + high) / 2, (double{high} - low) * 0.01 + 1e-12);
    }
}

TEST(Random, ValueCoversTheUnitIntervalEvenly) {
    Random::InitState(5);
    int buckets[10] = {};
    for (int n = 0; n < 100000; ++n) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // Value may return exactly 1, which would give index 10, so it is put in the last bucket.
        ++buckets[std::min(9, static_cast<int>(v * 10))];
    }
    // A bucket's standard deviation is about 95 here, so 500 is more than five of them.
    for (const int count : buckets) EXPECT_NEAR(count, 10000, 500);
}

// ---- WallClock ----

class WallClockTest : public testing_support::StrictLogTest {
protected:
    void SetUp() override { StrictLogTest::SetUp(); }
    // The fixed time and the offset are global; left set, they would shift the time seen by later
    // tests.
    void TearDown() override {
        WallClock::SetFixed(std::nullopt);
        WallClock::SetOffset(0);
        StrictLogTest::TearDown();
    }
};

TEST_F(WallClockTest, FrozenClockMovesOnlyByOffset) {
    WallClock::SetFixed(1'000'000'000);
    EXPECT_EQ(WallClock::Now(), 1'000'000'000);
    WallClock::Advance(90);
    WallClock::Advance(-30);
    EXPECT_EQ(WallClock::Now(), 1'000'000'060);
    // The offset counts in milliseconds too: the same instant times 1000.
    EXPECT_EQ(WallClock::NowMillis(), 1'000'000'060'000);
    EXPECT_EQ(WallClock::SecondsSince2000(), 1'000'000'060 - 946'684'800);
    // SetOffset replaces the 60 seconds gathered by the two Advance calls, so the result is 3600
    // below the fixed time, not 3540.
    WallClock::SetOffset(-3600);
    EXPECT_EQ(WallClock::Now(), 1'000'000'000 - 3600);
}

TEST_F(WallClockTest, RunningClockFollowsTheSystemClockPlusOffset) {
    WallClock::SetOffset(86400);
    const int64_t system = static_cast<int64_t>(std::time(nullptr));
    // The two clocks are read one after the other and a second may turn between them, hence the
    // tolerance.
    EXPECT_NEAR(static_cast<double>(WallClock::Now()), static_cast<double>(system + 86400), 2.0);
    EXPECT_NEAR(static_cast<double>(WallClock::NowMillis() / 1000), static_cast<double>(WallClock::Now()), 1.0);
}

TEST(WallClock, FormatDateIsUtcCalendarText) {
    // Seconds are dropped, not rounded: 1709164799 is 23:59:59 and prints as 23:59. Times before
    // 1970 round down, so -1 falls in the last minute of 1969, and values past the year 9999 are
    // held at its last minute.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "1970-01-01 00:00"},           {946684800, "2000-01-01 00:00"}, {951782400, "2000-02-29 00:00"},
        {1709164799, "2024-02-28 23:59"},  {-1, "1969-12-31 23:59"},        {4102444800, "2100-01-01 00:00"},
        {253402300799, "9999-12-31 23:59"}, {INT64_MAX, "9999-12-31 23:59"},
    };
    for (const auto& [unix, text] : cases) EXPECT_EQ(WallClock::FormatDate(unix), text) << unix;
}

// ---- Application ----

TEST_F(UtilsFolderTest, WriteAllTextReplacesTheFileWholeAndLeavesNoTemporary) {
    // The slots folder does not exist yet, so the write has to create it.
    const fs::path file = dir / "slots" / "slot1.json";
    ASSERT_TRUE(Application::WriteAllText(file.string(), "first, longer text"));
    // Shorter than the first text, so leftovers of the old contents would show in the read below.
    ASSERT_TRUE(Application::WriteAllText(file.string(), "second"));
    EXPECT_EQ(Application::ReadAllText(file.string()), "second");
    // Counts the folder's entries: only the target may remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(UtilsFolderTest, WriteAllTextFailureKeepsTheOldFile) {
    // The temporary lies beside the target, named after it with ".tmp-" and the process id, so the
    // test can occupy that name beforehand.
    const fs::path file = dir / "keep.txt";
    WriteFile(file, "old");
    // A folder where the temporary must go makes the write fail before the rename.
    fs::create_directory(file.string() + ".tmp-" + std::to_string(getpid()));
    LogCapture log;
    EXPECT_FALSE(Application::WriteAllText(file.string(), "new"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_EQ(ReadFile(file), "old");
}

TEST_F(UtilsFolderTest, ReadsHonourTheSizeLimitAndNameTheProblem) {
    // Includes a NUL, a byte that is not valid UTF-8 and 1003 bytes in all, so a read that stopped
    // at the NUL or converted text would differ.
    const std::string bytes = std::string("\0\x01\xff", 3) + std::string(1000, 'z');
    WriteFile(dir / "f.bin", bytes);
    // The limit is inclusive: a file of exactly that size is read, while one byte less refuses it
    // below.
    const auto whole = Application::ReadAllBytes((dir / "f.bin").string(), bytes.size());
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::string(whole->begin(), whole->end()), bytes);

    LogCapture log;
    EXPECT_FALSE(Application::ReadAllBytes((dir / "f.bin").string(), bytes.size() - 1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "limit"));
    EXPECT_FALSE(Application::ReadAllText(dir.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a regular file"));
    log.Lines();
    // Drops the errors gathered above, so the count below belongs to the missing file alone.
    Log::ClearCapture();
    EXPECT_FALSE(Application::ReadAllText((dir / "missing").string()));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);  // a missing file is a normal answer
}

TEST_F(UtilsFolderTest, PersistentFolderFollowsXdgAndIsCreated) {
    // Redirected for the whole test, so the fallback below lands in the temporary folder and not
    // in the user's home.
    ScopedEnv home("HOME", dir.c_str());
    {
        ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").c_str());
        // An empty path drops any explicit choice, so the folder is worked out from the
        // environment as it is now.
        Application::SetPersistentDataPath("");
        EXPECT_EQ(Application::persistentDataPath(), (dir / "xdg" / "shadow-riser").string());
        EXPECT_TRUE(fs::is_directory(dir / "xdg" / "shadow-riser"));
    }
    {
        // A relative value is passed over and the folder falls back to .local/share under HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/is/ignored");
        Application::SetPersistentDataPath("");
        EXPECT_EQ(Application::persistentDataPath(), (dir / ".local/share/shadow-riser").string());
    }
    // An explicit path is used as it stands, with no game folder added below it, and is created as
    // well.
    Application::SetPersistentDataPath((dir / "flag").string());
    EXPECT_EQ(Application::persistentDataPath(), (dir / "flag").string());
    EXPECT_TRUE(fs::is_directory(dir / "flag"));
    Application::SetPersistentDataPath("");
}

TEST_F(UtilsFolderTest, DataFolderComesFromFlagThenEnvironmentThenBuildTree) {
    {
        ScopedEnv assets("SR_ASSETS", dir.c_str());
        Application::SetDataPath("");
        EXPECT_EQ(Application::dataPath(), dir.string());
        // The explicit path wins although SR_ASSETS is still set, and it is returned as given.
        Application::SetDataPath("/mods/tables");
        EXPECT_EQ(Application::dataPath(), "/mods/tables");
    }
    // Null removes the variable, so only the built-in folders are left to choose from.
    ScopedEnv assets("SR_ASSETS", nullptr);
    Application::SetDataPath("");
    EXPECT_EQ(Application::dataPath(), fs::is_directory(SR_SOURCE_ASSETS) ? SR_SOURCE_ASSETS : SR_INSTALL_ASSETS);
}

TEST(Application, OpenUrlRefusesEveryOtherScheme) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.test/", "", "httpx://a", "//x.test",
                            "https://x.test/\nSecond line"}) {
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "OpenURL: refused")) << url;
        // The refused address may appear in the warning, but its line break must not.
        for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
    }
}

TEST_F(UtilsFolderTest, OpenUrlHandsTheAddressToXdgOpenAsOneArgument) {
    // A stand-in xdg-open first on PATH records what it was given.
    const fs::path record = dir / "args";
    // The script writes the argument count and the first argument to a .part file and then renames
    // it, so the waiting loop below never finds a half-written record.
    WriteFile(dir / "xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + record.string() + ".part\"\nmv \"" +
                                    record.string() + ".part\" \"" + record.string() + "\"\n");
    chmod((dir / "xdg-open").c_str(), 0755);
    // The old PATH stays behind the folder because the script itself needs mv.
    ScopedEnv path("PATH", (dir.string() + ":" + std::getenv("PATH")).c_str());
    const fs::path pwned = dir / "pwned";
    // The address carries shell syntax that would create the pwned file if a shell ever
    // interpreted it. The upper-case scheme must be accepted.
    ASSERT_TRUE(Application::OpenURL("HTTPS://x.test/a b?q=1&r=$(touch " + pwned.string() + ");'\"<>é"));
    // The opener runs as a separate process, so its record is awaited for up to 500 x 10 ms, about
    // five seconds.
    for (int n = 0; n < 500 && !fs::exists(record); ++n) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The leading 1 shows a single argument. Space, double quote, angle brackets and the two UTF-8
    // bytes of é are percent-encoded; the other characters pass unchanged.
    EXPECT_EQ(ReadFile(record), "1|HTTPS://x.test/a%20b?q=1&r=$(touch%20" + pwned.string() + ");'%22%3C%3E%C3%A9");
    EXPECT_FALSE(fs::exists(pwned));
}

TEST(Application, KeepScreenOnDrivesTheScreenSaverOnceVideoIsUp) {
    // Keeps a driver that is already chosen and otherwise takes SDL's offscreen one, so the test
    // needs no display.
    ScopedEnv driver("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "offscreen");
    Application::SetKeepScreenOn(true);  // before video: only remembered
    EXPECT_TRUE(Application::keepScreenOn());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Application::SetKeepScreenOn(true);
    // The sense is inverted: keeping the screen on means the screen saver is disabled.
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Application::SetKeepScreenOn(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_FALSE(Application::keepScreenOn());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Application, PlatformAgreesWithTheMediaLayerAndTheDeviceType) {
    // SDL finds the system out for itself: the engine's name for it and its device type must match.
    struct Fact {
        const char* sdlName;
        const char* platform;
        DeviceType type;
    };
    const Fact facts[] = {
        {"Linux", "Linux", DeviceType::Desktop},
        {"Android", "Android", DeviceType::Handheld},
        {"Windows", "Windows", DeviceType::Desktop},
        {"Mac OS X", "macOS", DeviceType::Desktop},
    };
    const std::string sdl = SDL_GetPlatform();
    const Fact* fact = nullptr;
    for (const Fact& f : facts)
        if (sdl == f.sdlName) fact = &f;
    // Must be an ASSERT, since the lines below dereference fact; an unlisted system fails with its
    // name.
    ASSERT_NE(fact, nullptr) << "the game does not know the system SDL calls \"" << sdl << "\"";
    EXPECT_EQ(Application::platform(), fact->platform);
    EXPECT_EQ(Device::Type(), fact->type);
}

// ---- Device ----

TEST(Device, LanguageOfLocaleTakesTheLanguagePart) {
    // The part before the first separator counts, in lower case, if it has two or three letters:
    // "FIL_PH" gives "fil", while "korean" is too long and "k1" holds a digit. "C" and "POSIX"
    // name no language, so they give nothing.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"ko_KR.UTF-8", "ko"}, {"en_US", "en"},    {"ja", "ja"},           {"de_DE@euro", "de"},
        {"zh-Hant-TW", "zh"},  {"FIL_PH", "fil"},  {"C", std::nullopt},    {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt}, {"", std::nullopt}, {"k1_KR", std::nullopt}, {"korean", std::nullopt},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(Device::LanguageOfLocale(locale), language) << locale;
}

TEST(Device, SystemLanguageFollowsTheLocaleVariablesInOrder) {
    struct Case {
        const char *lcAll, *lcMessages, *lang, *language;
        const char* expected;
    };
    // LC_ALL, LC_MESSAGES and LANG are tried in turn, and LANGUAGE only after them. Empty values
    // and "C" or "POSIX" are passed over: in the fourth row "C" and "C.UTF-8" name no language, so
    // "ko:en" decides with its first entry. With nothing usable the answer is "en".
    const Case cases[] = {
        {"ko_KR.UTF-8", "ja_JP", "fr_FR", "de", "ko"},
        {nullptr, "ja_JP.UTF-8", "fr_FR", "de", "ja"},
        {"", "", "fr_FR.UTF-8", "de", "fr"},
        {"C", nullptr, "C.UTF-8", "ko:en", "ko"},
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {"POSIX", nullptr, nullptr, "", "en"},
    };
    // An override left by another test would hide the variables.
    Device::SetLanguageOverride("");
    for (const Case& c : cases) {
        // All four are set or removed in each pass, so the machine's own locale cannot leak into a
        // case.
        ScopedEnv a("LC_ALL", c.lcAll), b("LC_MESSAGES", c.lcMessages), d("LANG", c.lang), e("LANGUAGE", c.language);
        EXPECT_EQ(Device::SystemLanguage(), c.expected) << c.expected;
    }
}

TEST(Device, LanguageOverrideWinsUntilCleared) {
    ScopedEnv lang("LC_ALL", "ja_JP.UTF-8");
    // Stored in lower case, so the answer below is "ko".
    EXPECT_TRUE(Device::SetLanguageOverride("KO"));
    EXPECT_EQ(Device::SystemLanguage(), "ko");
    LogCapture log;
    EXPECT_FALSE(Device::SetLanguageOverride("k"));
    EXPECT_FALSE(Device::SetLanguageOverride("../x"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a language code"));
    // A refused code leaves the earlier override in force instead of clearing it.
    EXPECT_EQ(Device::SystemLanguage(), "ko");
    EXPECT_TRUE(Device::SetLanguageOverride(""));
    EXPECT_EQ(Device::SystemLanguage(), "ja");
}

TEST(Device, OperatingSystemAndTypeDescribeThisMachine) {
    // The expected text comes from uname at run time, so the test holds on whatever machine runs
    // it.
    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    EXPECT_EQ(Device::OperatingSystem(), std::string(name.sysname) + " " + name.release + " " + name.machine);
#ifndef __ANDROID__
    EXPECT_EQ(Device::Type(), DeviceType::Desktop);
#endif
}

TEST_F(UtilsFolderTest, UniqueIdentifierIsMadeOnceAndKeptInTheDataFolder) {
    const fs::path first = dir / "one", second = dir / "two";
    Application::SetPersistentDataPath(first.string());
    const std::string id = Device::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The file holds the id and one newline, which reading back must strip for the later
    // comparison to hold.
    EXPECT_EQ(ReadFile(first / "device-id"), id + "\n");

    Application::SetPersistentDataPath(second.string());
    fs::create_directory(second);
    // An unusable file is reported and replaced by a new id, not returned as it is.
    WriteFile(second / "device-id", "not an id");
    LogCapture log;
    const std::string other = Device::UniqueIdentifier();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "does not hold a device id"));
    EXPECT_NE(other, id);
    EXPECT_EQ(ReadFile(second / "device-id"), other + "\n");

    Application::SetPersistentDataPath(first.string());  // read back from the file, not made again
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    Application::SetPersistentDataPath("");
}

// ---- TextDecode ----

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(TextDecode, TableTextDecodesBothEncodingsToTheSameText) {
    struct Case {
        std::string bytes;
        std::string text;
        const char* encoding;
    };
    // The three-byte mark at the start decides: with it the text is UTF-8 and the mark is removed,
    // without it CP949. Two of its three bytes are not enough, and empty input counts as CP949.
    const Case cases[] = {
        {"\xEF\xBB\xBF" "ID,Name\n1,닌자", "ID,Name\n1,닌자", "UTF-8"},
        {"\xEF\xBB\xBF", "", "UTF-8"},
        {"ID,Name\n1,\xB4\xD1\xC0\xDA", "ID,Name\n1,닌자", "CP949"},
        {"\x8C\x63", "똠", "CP949"},  // outside EUC-KR: a plain EUC-KR decoder garbles it
        {"\xEF\xBB", "癤", "CP949"},  // too short to be a byte-order mark: one CP949 pair
        {"", "", "CP949"},
    };
    for (const Case& c : cases) {
        std::string encoding;
        LogCapture log;
        const std::string text = DecodeTableText(Bytes(c.bytes), &encoding);
        EXPECT_EQ(encoding, c.encoding);
        EXPECT_EQ(text, c.text);
        // Valid input must decode silently in either encoding.
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0) << c.text;
    }
}

TEST(TextDecode, InvalidBytesBecomeReplacementCharactersWithOneWarning) {
    struct Case {
        std::string bytes;
        std::string text;
        const char* offset;
    };
    // Each bad byte becomes one U+FFFD (EF BF BD). The offset is that of the first bad byte,
    // counted from the start of the input with the mark included: after three mark bytes and "a",
    // C0 is at 4. The number in brackets is the total of bad bytes. Literals are split where a
    // following "B" or "b" would be read as part of the hex escape.
    const Case cases[] = {
        {"A\xFF" "B\xFF", "A\xEF\xBF\xBD" "B\xEF\xBF\xBD", "offset 1 (2 byte"},
        {"\xB4\xD1\xB4", "닌\xEF\xBF\xBD", "offset 2 (1 byte"},          // cut off at the end
        {"\xB4\x0A" "x", "\xEF\xBF\xBD\nx", "offset 0 (1 byte"},         // a lead byte must not eat the newline
        {"\xEF\xBB\xBF" "a\xC0\xAF" "b", "a\xEF\xBF\xBD\xEF\xBF\xBD" "b", "offset 4 (2 byte"},  // overlong UTF-8
        {"\xEF\xBB\xBF\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "offset 3 (3 byte"},  // a surrogate
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(DecodeTableText(Bytes(c.bytes)), c.text);
        const std::vector<LogLine> lines = log.Lines();
        // One warning for the whole text, however many bytes were bad.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Warning);
        EXPECT_NE(lines[0].text.find(c.offset), std::string::npos) << lines[0].text;
    }
}

TEST(TextDecode, Cp949RoundTripsAndMarksWhatItCannotHold) {
    const std::string korean = "닌자 똠방각하 ABC 123";
    EXPECT_EQ(Utf8ToCp949("닌자"), "\xB4\xD1\xC0\xDA");
    // The text mixes ASCII, common syllables and 똠, which lies outside EUC-KR, so the full CP949
    // range has to survive both directions.
    EXPECT_EQ(Cp949ToUtf8(Utf8ToCp949(korean)), korean);
    LogCapture log;
    // The emoji is four bytes in UTF-8 but one character, so it leaves a single question mark.
    EXPECT_EQ(Utf8ToCp949("a😀b"), "a?b");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "without a CP949 form"));
}

// ---- Json ----

TEST(Json, ParseReturnsTheValueOrNamesTheDocumentInTheLog) {
    const std::optional<Json> good = ParseJson(R"({"Gold": 5, "Ninja": "1:2:0:0&"})", "save document");
    ASSERT_TRUE(good);
    EXPECT_EQ((*good)["Gold"], 5);
    // An unclosed object, empty text, a number with a leading zero and a trailing comma: lenient
    // parsers accept some of these.
    for (const char* bad : {"{", "", "{\"a\": 01}", "[1,]"}) {
        LogCapture log;
        EXPECT_FALSE(ParseJson(bad, "banner.txt")) << bad;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "banner.txt: not valid JSON")) << bad;
    }
}

}  // namespace

// ---- files that are not regular files ----

// A pipe, a device or a link to a pipe where a file is read or appended to: skipped at once with
// one error line naming the path, never opened in a way that waits for the pipe's other end.
TEST_F(UtilsFolderTest, PipesAndDevicesAreSkippedWithOneLineAndNeverBlock) {
    // The same pipe is reached directly and through a link, so the check has to follow links to
    // find out what a path really is.
    const fs::path pipe = dir / "pipe";
    testing_support::MakePipe(pipe);
    fs::create_symlink(pipe, dir / "link-to-pipe");
    const fs::path log = dir / "logs" / "shadow-riser.log";
    testing_support::MakePipe(log);
    struct Case {
        const char* what;
        fs::path path;
        // Wraps calls with different return types behind one signature, so a single loop can run
        // them all.
        std::function<bool(const std::string&)> use;  // true when the file was taken
        const char* kind;
    };
    const std::vector<Case> cases = {
        {"ReadAllText", pipe, [](const std::string& p) { return Application::ReadAllText(p).has_value(); }, "named pipe"},
        {"ReadAllBytes", pipe, [](const std::string& p) { return Application::ReadAllBytes(p).has_value(); }, "named pipe"},
        {"a link to a pipe", dir / "link-to-pipe",
         [](const std::string& p) { return Application::ReadAllText(p).has_value(); }, "named pipe"},
        {"AppendText", pipe, [](const std::string& p) { return Application::AppendText(p, "line\n"); }, "named pipe"},
        {"the log file", log, [](const std::string& p) { return Log::OpenFile(p); }, "named pipe"},
        {"a device", "/dev/zero", [](const std::string& p) { return Application::ReadAllText(p).has_value(); }, "device"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        ExpectErrorLine("Skipped " + c.path.string());
        // Starts as true so that a call which never completes fails the check below instead of
        // passing by default.
        bool taken = true;
        // Both pipes are handed over for every case, since either may be the one a call would wait
        // on.
        EXPECT_TRUE(testing_support::ReturnsWithoutBlocking({pipe, log}, [&] { taken = c.use(c.path.string()); }))
            << c.what << " blocked";
        EXPECT_FALSE(taken) << c.what;
        const auto lines = capture.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].level, LogLevel::Error) << c.what;
        // The message names the path the caller gave, so for the link it is the link and not its
        // target.
        EXPECT_NE(lines[0].text.find(c.path.string()), std::string::npos) << c.what << ": " << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.kind), std::string::npos) << c.what << ": " << lines[0].text;
    }
    // Leaves no log file open, whichever way the log case went.
    Log::CloseFile();
    // A regular file beside them reads and appends as before.
    ASSERT_TRUE(Application::AppendText((dir / "events.jsonl").string(), "a\n"));
    // The first append made the file; this one must add to its end, which gives "a\nb\n".
    ASSERT_TRUE(Application::AppendText((dir / "events.jsonl").string(), "b\n"));
    EXPECT_EQ(Application::ReadAllText((dir / "events.jsonl").string()), "a\nb\n");
}
