// Preference saves as the game makes them: one changed key, then Save, on a store that holds a
// typical set of progress keys. Each iteration is timed on its own so the percentiles show the
// rare slow commit (a checkpoint on the save's path would show in p99.9 and max) that a mean hides.
// Back to back the caches stay warm; the game saves about once every 1.8 s, so the headline figure
// is BM_SpacedSaveVsBareCommit: a save and a bare SQLite commit taking turns with an idle gap
// before each, the same rounds for both (SR_BENCH_SAVE_GAP_MS, SR_BENCH_SAVE_ROUNDS).

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "Percentiles.h"

#include <sqlite3.h>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

// Beside the program, in the build folder: on a real disk, where a RAM-backed /tmp would flatter
// the figures. SR_BENCH_DIR picks another place.
fs::path BenchFolder() {
    const std::string name = "bench-prefs-" + std::to_string(getpid());
    if (const char* dir = std::getenv("SR_BENCH_DIR")) return fs::path(dir) / name;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::current_path() : program.parent_path()) / name;
}

void OpenTypicalStore(const fs::path& folder) {
    engine::Log::SetStderrEnabled(false);
    fs::remove_all(folder);
    PlayerPrefs::Open((folder / "prefs.db").string());
    for (int n = 0; n < 40; ++n) PlayerPrefs::SetInt("Key" + std::to_string(n), n);
    PlayerPrefs::SetString("Ninja", std::string(600, '1'));
    PlayerPrefs::Save();
}

template <typename Change>
void RunSaves(benchmark::State& state, Change change) {
    const fs::path folder = BenchFolder();
    OpenTypicalStore(folder);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int32_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        change(i++);
        const bool saved = PlayerPrefs::Save();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(saved);
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    PlayerPrefs::Close();
    fs::remove_all(folder);
    ReportPercentiles(state, micros);
}

void BM_SetIntSave(benchmark::State& state) {
    RunSaves(state, [](int32_t i) { PlayerPrefs::SetInt("Gold", i); });
}

void BM_SetStringSave(benchmark::State& state) {
    std::string text(200, 'x');
    RunSaves(state, [&](int32_t i) {
        text[static_cast<std::size_t>(i) % text.size()] = static_cast<char>('a' + i % 26);
        PlayerPrefs::SetString("Achieve", text);
    });
}

// Baseline: a bare SQLite commit of one row in WAL mode with synchronous=NORMAL, as the store is
// set up, without the store's own work around it.
void BM_BaselineBareWalCommit(benchmark::State& state) {
    const fs::path folder = BenchFolder();
    fs::remove_all(folder);
    fs::create_directories(folder);
    sqlite3* db = nullptr;
    if (sqlite3_open((folder / "bare.db").string().c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open a bare database");
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE kv(k TEXT PRIMARY KEY, v INTEGER);", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(k, v) VALUES('Gold', ?)", -1, &put, nullptr);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int32_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int(put, 1, i++);
        sqlite3_step(put);
        sqlite3_reset(put);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
    fs::remove_all(folder);
    ReportPercentiles(state, micros);
}

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// The fair bare commit: the store's own table, set up as the store sets it up, one row written
// between a prepared BEGIN IMMEDIATE and a prepared COMMIT; the automatic checkpoint is off, so
// no commit runs one (the store runs its checkpoints off the save's path as well).
class BareStore {
public:
    bool Open(const fs::path& file) {
        if (sqlite3_open(file.string().c_str(), &db_) != SQLITE_OK) return false;
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ivalue INTEGER, svalue TEXT);",
                     nullptr, nullptr, nullptr);
        return Prepare(begin_, "BEGIN IMMEDIATE") && Prepare(commit_, "COMMIT") &&
               Prepare(put_, "INSERT INTO prefs(key, kind, ivalue, svalue) VALUES(?1, 0, ?2, NULL) "
                             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, "
                             "svalue = excluded.svalue");
    }
    void Commit(const std::string& key, int32_t value) {
        Step(begin_);
        sqlite3_bind_text(put_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(put_, 2, value);
        Step(put_);
        Step(commit_);
    }
    ~BareStore() {
        for (sqlite3_stmt* s : {begin_, commit_, put_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

private:
    bool Prepare(sqlite3_stmt*& s, const char* sql) { return sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK; }
    static void Step(sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
};

double MicrosOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_SpacedSaveVsBareCommit(benchmark::State& state) {
    const auto gap = std::chrono::milliseconds(EnvInt("SR_BENCH_SAVE_GAP_MS", 150));
    const fs::path folder = BenchFolder();
    OpenTypicalStore(folder);
    BareStore bare;
    if (!bare.Open(folder / "bare.db")) {
        state.SkipWithError("cannot open a bare database");
        return;
    }
    for (int n = 0; n < 40; ++n) bare.Commit("Key" + std::to_string(n), n);
    std::vector<double> saves, commits;
    int32_t i = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(gap);
        const double save = MicrosOf([&] {
            PlayerPrefs::SetInt("Gold", i);
            PlayerPrefs::Save();
        });
        std::this_thread::sleep_for(gap);
        const double commit = MicrosOf([&] { bare.Commit("Gold", i); });
        ++i;
        saves.push_back(save);
        commits.push_back(commit);
        state.SetIterationTime((save + commit) * 1e-6);
    }
    PlayerPrefs::Close();
    fs::remove_all(folder);
    auto report = [&](std::vector<double>& micros, const std::string& prefix) {
        std::sort(micros.begin(), micros.end());
        auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * static_cast<double>(micros.size())))]; };
        state.counters[prefix + "_p50_us"] = at(0.50);
        state.counters[prefix + "_p99_us"] = at(0.99);
        state.counters[prefix + "_max_us"] = micros.back();
    };
    report(saves, "save");
    report(commits, "bare");
    state.counters["gap_ms"] = static_cast<double>(gap.count());
}

}  // namespace

BENCHMARK(BM_SpacedSaveVsBareCommit)->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Iterations(EnvInt("SR_BENCH_SAVE_ROUNDS", 200));
BENCHMARK(BM_BaselineBareWalCommit)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetIntSave)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetStringSave)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
