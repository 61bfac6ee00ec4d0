// Preference saves as the game makes them: one changed key, then Save, on a store that holds a
// typical set of progress keys. Budget: p99 under 100 us. Each iteration is timed on its own so
// the percentiles show the rare slow commit (a checkpoint on the save's path would show in p99.9
// and max) that a mean hides.

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "Percentiles.h"

#include <sqlite3.h>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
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

}  // namespace

BENCHMARK(BM_BaselineBareWalCommit)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetIntSave)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetStringSave)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
