/*
 * Tests a key-value preference store kept in an SQLite file and reached through static PlayerPrefs
 * calls. A fixture gives each test its own temporary folder, and a second SQLite connection reads
 * the file directly, which separates what was saved from what is still pending in memory. The
 * tests go from defaults and round trips to damaged files, damaged rows and background
 * checkpoints. The last one forks a writer, kills it, and works out from a counter in shared
 * memory which saves must have survived. The store is state of the whole process, so it has to be
 * closed between tests and before the fork.
 */
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>
#include "support/StrictLogTest.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
using engine::PrefEntry;

namespace {

// SetUp prepares the folder and the path but opens nothing: a test calls Open itself, so that it
// can set values or plant a file beforehand.
class PrefsTest : public testing_support::StrictLogTest {
protected:
    void SetUp() override {
        StrictLogTest::SetUp();
        // mkdtemp replaces the six X in place, so the pattern must be writable and end in them;
        // afterwards the string holds the name of the folder that was made.
        std::string pattern = (fs::temp_directory_path() / "sr-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "prefs.db").string();
    }
    void TearDown() override {
        // Close writes pending changes, so it has to run while the folder still exists. It also
        // keeps one test's values from reaching the next through the static store.
        PlayerPrefs::Close();
        fs::remove_all(dir);
        StrictLogTest::TearDown();
    }

    // Forces the reads that follow to come from the file. Close saves pending changes by itself,
    // so a test that is about Save must call and check it before this.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(path));
    }

    fs::path dir;
    std::string path;
};

// Reads the file through a connection of its own, so what the store holds only in memory
// does not show.
class RawStore {
public:
    // Without the CREATE flag a missing file stays missing instead of becoming an empty database.
    // A failed open then shows at the first Query, where the prepare fails.
    explicit RawStore(const std::string& path) { sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr); }
    ~RawStore() { sqlite3_close(db); }

    // The text belongs to SQLite and is valid until the next step, so each key is copied into its
    // own string. It is read up to the first NUL byte.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        Query("SELECT key FROM prefs ORDER BY key", [&](sqlite3_stmt* row) {
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
        });
        return keys;
    }
    // SQLite answers with the single row "ok", or with one row per problem. The rows are joined,
    // so a comparison with "ok" fails as soon as one problem is listed.
    std::string IntegrityCheck() const {
        std::string result;
        Query("PRAGMA integrity_check", [&](sqlite3_stmt* row) {
            result += reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        });
        return result;
    }
    bool Exec(const char* sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    // ASSERT_EQ returns from the function without a value, so this must be void and hands its rows
    // to a callback. The statement has to be finalized, as sqlite3_close refuses to close a
    // connection that still has one open.
    template <typename OnRow>
    void Query(const char* sql, OnRow onRow) const {
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(stmt) == SQLITE_ROW) onRow(stmt);
        sqlite3_finalize(stmt);
    }

    sqlite3* db = nullptr;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Built by append: g++ 12 raises a false -Wrestrict on "k" + std::to_string(i) at -O2.
std::string IndexedKey(const char* prefix, int index) { return std::string(prefix).append(std::to_string(index)); }

// Compares just the value that belongs to the kind: two int entries are equal even if their unused
// strings differ.
bool SameEntry(const PrefEntry& a, const PrefEntry& b) {
    return a.key == b.key && a.isInt == b.isInt && (a.isInt ? a.i == b.i : a.s == b.s);
}

TEST_F(PrefsTest, MissingKeysReadAsTheDefault) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
    EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Gold", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("Ninja"), "");
    EXPECT_EQ(PlayerPrefs::GetString("Ninja", "none"), "none");
}

TEST_F(PrefsTest, IntAndStringKindsAreKeptApartAndSurviveReopen) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("Gold", 5);
    PlayerPrefs::SetString("Ninja", "1:3:0.5:-1.25&");
    PlayerPrefs::SetInt("Kind", 9);
    PlayerPrefs::SetString("Kind", "now text");  // a set replaces the kind too
    // The first pass reads values still in memory, then saves and reopens, so the second pass puts
    // the same questions to the file. Asking for the wrong kind gives the caller's default, not a
    // conversion: "Gold" holds 5, but GetString with "d" returns "d".
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "pending" : "after reopen");
        EXPECT_EQ(PlayerPrefs::GetInt("Gold", -1), 5);
        EXPECT_EQ(PlayerPrefs::GetString("Gold", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetString("Ninja"), "1:3:0.5:-1.25&");
        EXPECT_EQ(PlayerPrefs::GetInt("Ninja", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetInt("Kind", 3), 3);
        EXPECT_EQ(PlayerPrefs::GetString("Kind"), "now text");
        EXPECT_TRUE(PlayerPrefs::HasKey("Ninja"));
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();
    }
}

TEST_F(PrefsTest, EveryValueRoundTripsExactlyInSortedOrder) {
    // Listed in the order Keys must return, which is by bytes: capitals come before small letters
    // and the Hangul key last. The string with a NUL is built with its length of 8, since a plain
    // literal would end after "with".
    const std::vector<PrefEntry> entries = {
        {"", true, 1, ""},
        {"AchieveRecord", false, 0, std::string("with\0nul", 8)},
        {"Diamond", true, INT32_MIN, ""},
        {"Gold", true, INT32_MAX, ""},
        {"empty", false, 0, ""},
        {"languageType", true, 0, ""},
        {"닌자", false, 0, "한국어 텍스트 ✓"},
    };
    ASSERT_TRUE(PlayerPrefs::Open(path));
    // Set in reverse, so that a store that merely kept the order of insertion would fail.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->isInt) PlayerPrefs::SetInt(it->key, it->i);
        else PlayerPrefs::SetString(it->key, it->s);
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    const std::vector<PrefEntry> keys = PlayerPrefs::Keys();
    ASSERT_EQ(keys.size(), entries.size());
    for (std::size_t n = 0; n < keys.size(); ++n) EXPECT_TRUE(SameEntry(keys[n], entries[n])) << "entry " << n;
}

TEST_F(PrefsTest, ChangesStayInMemoryUntilSaveWritesThem) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    RawStore file(path);

    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::DeleteKey("a");
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // Memory already holds b and c, but neither the new key nor the deletion has reached the file.
    // The same connection sees the change after Save because each Query starts a new read.
    EXPECT_EQ(file.Keys(), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(file.Keys(), (std::vector<std::string>{"b", "c"}));
}

TEST_F(PrefsTest, DeleteAllReachesTheFileAtSaveAndKeepsLaterSets) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
    RawStore file(path);

    // The order of the two calls must survive until Save: the file is emptied first and then gets
    // c. Applied the other way round, the deletion would take c with it.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("c", 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    ASSERT_EQ(PlayerPrefs::Keys().size(), 1u);
    EXPECT_EQ(file.Keys(), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(file.Keys(), (std::vector<std::string>{"c"}));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(PrefsTest, CloseSavesPendingChanges) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("PlayTime", 42);
    // Save is not called here, so 42 can reach the file only through the Close inside Reopen.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayTime"), 42);
}

TEST_F(PrefsTest, ValuesSetBeforeOpenAreKeptAndWrittenOnceOpen) {
    LogCapture log;
    PlayerPrefs::SetInt("early", 11);
    // With no file open, Save fails and logs, but must not drop the value: it is still readable
    // and is written by the first Save after Open.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Save before Open"));
    EXPECT_EQ(PlayerPrefs::GetInt("early"), 11);
    ASSERT_TRUE(PlayerPrefs::Open((dir / "a" / "b" / "prefs.db").string()));  // folders made on the way
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(RawStore((dir / "a" / "b" / "prefs.db").string()).Keys(), (std::vector<std::string>{"early"}));
}

TEST_F(PrefsTest, GarbageFileIsMovedAsideAndAFreshStoreWorks) {
    const std::string garbage(3000, 'x');
    // The second pass damages a store that had worked again, and its file must be set aside under
    // the next number, .corrupt-2.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        // On the second pass the store is still open from Reopen, so it has to let go of the file
        // before the test overwrites it.
        PlayerPrefs::Close();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << garbage;
        LogCapture log;
        ExpectErrorLine("PlayerPrefs: cannot read " + path + ": file is not a database");
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged"));
        const fs::path aside = path + ".corrupt-" + std::to_string(n);
        EXPECT_EQ(ReadFile(aside), garbage);
        EXPECT_TRUE(PlayerPrefs::Keys().empty());
        // The value differs by pass, 101 and then 102, so one left over from the first cannot
        // satisfy the second.
        PlayerPrefs::SetInt("Gold", 100 + n);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 100 + n);
    }
}

TEST_F(PrefsTest, DamagedRowsAreSkippedWithALogLineAndLeftInTheFile) {
    {
        ASSERT_TRUE(PlayerPrefs::Open(path));
        PlayerPrefs::SetInt("good", 1);
        PlayerPrefs::SetString("text", "ok");
        PlayerPrefs::Close();
        // Lives until the end of the block, so this connection is closed again before the store
        // reopens the file.
        RawStore file(path);
        // The columns are key, kind, number and text, with kind 0 for an int. 4294967296 is 2^32,
        // one more than 32 bits can hold, and would turn into 0 if it were cut down instead of
        // refused.
        ASSERT_TRUE(file.Exec("INSERT INTO prefs VALUES('huge', 0, 4294967296, NULL)"));
        ASSERT_TRUE(file.Exec("INSERT INTO prefs VALUES('oddkind', 7, 1, 'x')"));
        ASSERT_TRUE(file.Exec("INSERT INTO prefs VALUES('nullint', 0, NULL, NULL)"));
    }
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"huge\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"oddkind\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"nullint\""));
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("text"), "ok");
    EXPECT_FALSE(PlayerPrefs::HasKey("huge"));
    PlayerPrefs::SetInt("other", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Six rows: good, text and other, plus the three damaged ones, which the store left alone.
    EXPECT_EQ(RawStore(path).Keys().size(), 6u);  // nothing read badly is written back
}

TEST_F(PrefsTest, LogIsCopiedIntoTheFileInTheBackgroundWhileOpen) {
    ASSERT_TRUE(PlayerPrefs::Open(path));
    // Starts at -1 so that the first save of the loop, which writes 0, is already a change.
    PlayerPrefs::SetInt("Gold", -1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = ReadFile(path);
    // One changed key adds about one page to the log per save: 1500 saves pass the 1000 pages
    // at which a checkpoint is due and stay below the size at which the writer would run one
    // itself. Only a checkpoint writes the main file.
    for (int i = 0; i < 1500; ++i) {
        PlayerPrefs::SetInt("Gold", i);
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    // Polls for up to 500 times 10 ms, about 5 seconds. The store stays open meanwhile, because
    // closing the last connection makes SQLite run a checkpoint too and would hide a missing
    // background one.
    for (int n = 0; n < 500 && ReadFile(path) == before; ++n) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(ReadFile(path), before);
}

// ---- killed writer ----

std::string TextFor(int index) { return std::string(static_cast<std::size_t>(index % 300), char('a' + index % 26)); }

// The writer publishes 2*i just before Save number i and 2*i+1 once it returned, so the last value
// tells whether the kill landed inside a save (even) or between two (odd). It goes through shared
// memory, not a pipe: a write to a pipe would wake the test, which on a busy machine then kills the
// writer at one of its reports instead of at a random point of its work.
int BeganSave(int i) { return 2 * i; }
// Save 3 is published as 6 and then 7; halving either gives 3 again.
int EndedSave(int i) { return 2 * i + 1; }

struct Progress {
    // -1 means nothing published yet. It lies below EndedSave(0), which is 1, so the test keeps
    // waiting.
    std::atomic<int> report{-1};
};
// An atomic that needs a lock could keep it in memory private to each process, and the two sides
// would then not exclude each other.
static_assert(std::atomic<int>::is_always_lock_free, "the writer and the test share it across fork");

// Runs in the forked child until killed. Every seventh save also rewrites a 20 KB value, so
// that commits span several pages and the log reaches the checkpoint threshold often.
[[noreturn]] void RunWriter(const std::string& path, Progress& progress) {
    engine::Log::SetStderrEnabled(false);
    // The child leaves through _exit, which skips the exit handlers and buffered output inherited
    // from the test process. The codes 3 and 4 show up in the status the parent prints.
    if (!PlayerPrefs::Open(path)) _exit(3);
    const std::string big(20000, 'B');
    for (int i = 0; i < 2'000'000; ++i) {
        // Each save adds a new pair of keys and moves "last" to the same index, so the file itself
        // tells how far it got and earlier pairs can be checked one by one.
        PlayerPrefs::SetInt(IndexedKey("k", i), i);
        PlayerPrefs::SetString(IndexedKey("s", i), TextFor(i));
        PlayerPrefs::SetInt("last", i);
        if (i % 7 == 0) PlayerPrefs::SetString("big", big + std::to_string(i));
        progress.report.store(BeganSave(i));
        if (!PlayerPrefs::Save()) _exit(4);
        progress.report.store(EndedSave(i));
    }
    _exit(0);
}

TEST_F(PrefsTest, KilledWriterNeverLosesASavedValueNorDamagesTheFile) {
    PlayerPrefs::Close();  // the child must not inherit an open store
    // A shared mapping survives fork as the same memory, so the parent sees the child's stores
    // even after the child was killed.
    void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    engine::Pcg32 rng(20240611);
    // The final check wants kRounds * 2 / 3 kills inside a save, which is 6 in integer arithmetic.
    constexpr int kRounds = 10;
    int killedInsideASave = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string file = (dir / ("kill-" + std::to_string(round)) / "prefs.db").string();
        // Built anew before each fork, which sets the report back to -1; otherwise the last
        // round's value would end the wait at once.
        Progress* progress = new (shared) Progress;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunWriter(file, *progress);
        // Time the kill from the first finished save, so that each round kills a store in full flow.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        bool exited = false;
        while (progress->report.load() < EndedSave(0) && !exited && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // A child that stopped by itself is collected here. Its process id may then be reused,
            // so it must not be sent a signal afterwards.
            exited = waitpid(child, &status, WNOHANG) == child;
        }
        if (!exited) {
            std::this_thread::sleep_for(std::chrono::microseconds(1000 + rng.Bounded(150'000)));
            kill(child, SIGKILL);
            // Waits until the child is really gone, so that the report is final and nobody else
            // writes the file when it is opened below.
            waitpid(child, &status, 0);
        }
        const int report = progress->report.load();
        progress->~Progress();
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
        ASSERT_GE(report, EndedSave(0)) << "the writer never saved";
        // A report of 14 means the kill came inside save 7 and save 6 was the last to return; 15
        // means save 7 had returned and nothing was in flight.
        const bool insideASave = report % 2 == 0;
        const int inFlight = insideASave ? report / 2 : -1;  // the save the kill interrupted
        const int saved = insideASave ? inFlight - 1 : report / 2;  // the last save that returned
        killedInsideASave += insideASave ? 1 : 0;

        EXPECT_EQ(RawStore(file).IntegrityCheck(), "ok");
        ASSERT_TRUE(PlayerPrefs::Open(file));
        const int last = PlayerPrefs::GetInt("last", -1);
        // A commit may be complete before Save returns, so an interrupted save may count or not.
        // Between two saves there is just one right answer.
        EXPECT_TRUE(last == saved || (insideASave && last == inFlight))
            << "last " << last << ", saved " << saved << ", in flight " << inFlight;
        int missing = 0;
        // Counts the missing pairs instead of asserting each, so that a bad round gives one line
        // and not thousands.
        for (int i = 0; i <= saved; ++i) {
            const bool good = PlayerPrefs::GetInt(IndexedKey("k", i), -1) == i &&
                              PlayerPrefs::GetString(IndexedKey("s", i), "?") == TextFor(i);
            missing += good ? 0 : 1;
        }
        EXPECT_EQ(missing, 0) << "of " << saved + 1 << " saved";
        if (insideASave) {
            // The interrupted save is in the file whole or not at all.
            const bool committed = last == inFlight;
            EXPECT_EQ(PlayerPrefs::HasKey(IndexedKey("k", inFlight)), committed);
            EXPECT_EQ(PlayerPrefs::HasKey(IndexedKey("s", inFlight)), committed);
            const int bigFrom = committed ? inFlight : saved;
            // "big" is rewritten at multiples of 7, so its suffix is the last multiple reached:
            // for save 16 it is 16 / 7 * 7 = 14.
            EXPECT_EQ(PlayerPrefs::GetString("big"), std::string(20000, 'B') + std::to_string(bigFrom / 7 * 7));
        }
        PlayerPrefs::Close();
    }
    munmap(shared, sizeof(Progress));
    // A kill between two saves proves little: most must land while a transaction is being written.
    EXPECT_GE(killedInsideASave, kRounds * 2 / 3) << killedInsideASave << " of " << kRounds << " kills hit a save";
}

}  // namespace
