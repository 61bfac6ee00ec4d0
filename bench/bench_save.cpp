// The game's save operations as play makes them: each changes the copy, rebuilds its key's text and
// flushes the store. The store starts with a mid-game set of progress keys. Every iteration is timed
// on its own; p50 and p99 are reported as counters (budget: p99 under 100 us a save).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "save/GameConfig.h"
#include "Percentiles.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

constexpr int kNinjas = 30;

// Beside the program in the build folder, on the disk the store would use; a RAM-backed /tmp
// would flatter the figures. SR_BENCH_DIR picks another place.
fs::path BenchFolder() {
    const std::string name = "bench-save-" + std::to_string(getpid());
    if (const char* dir = std::getenv("SR_BENCH_DIR")) return fs::path(dir) / name;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::current_path() : program.parent_path()) / name;
}

// A store and a loaded copy as in the middle of a game: 30 ninjas, every upgrade and achievement
// bought or recorded, the scalar keys set.
GameConfig* OpenMidGameStore(const fs::path& folder) {
    engine::Log::SetStderrEnabled(false);
    fs::remove_all(folder);
    PlayerPrefs::Open((folder / "prefs.db").string());
    GameConfig::ResetInstanceForTests();
    GameConfig* config = GameConfig::instance();
    config->LoadGameInfo();
    config->SaveGold(123456);
    config->SaveDiamond(321);
    config->SaveSeedCount(4);
    config->SaveEnemyLevel(17);
    for (int id = 1; id <= kNinjas; ++id) {
        config->SaveNinjaInfo(id, 1 + id % 12, 1, -2.5f + 0.173f * static_cast<float>(id), 1.0f / static_cast<float>(id));
    }
    for (int kind = 1; kind <= 13; ++kind) config->SaveUpgradeLevel(kind, 3 + kind);
    for (int kind = 1; kind <= 10; ++kind) {
        config->SaveAchieveLevel(kind, 2);
        config->SaveAchieveRecord(kind, 1, 1000 * kind);
    }
    for (int step = 1; step <= 7; ++step) config->SetTutorialState(step);
    return config;
}

template <typename Save>
void RunSaves(benchmark::State& state, Save save) {
    const fs::path folder = BenchFolder();
    GameConfig* config = OpenMidGameStore(folder);
    std::vector<double> micros;
    micros.reserve(1 << 18);
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        save(*config, i++);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    ReportPercentiles(state, micros);
    PlayerPrefs::Close();
    GameConfig::ResetInstanceForTests();
    fs::remove_all(folder);
}

void BM_SaveGold(benchmark::State& state) {
    RunSaves(state, [](GameConfig& c, int i) { c.SaveGold(100000 + i % 1000); });
}

// A ninja dropped on a new spot among 30: the whole list is rebuilt and written.
void BM_SaveNinjaListOf30(benchmark::State& state) {
    RunSaves(state, [](GameConfig& c, int i) {
        const int id = 1 + i % kNinjas;
        c.SaveNinjaInfo(id, 1 + id % 12, 1, 0.01f * static_cast<float>(i % 500) - 2.5f, -1.0f / static_cast<float>(id));
    });
}

void BM_SaveUpgradeLevel(benchmark::State& state) {
    RunSaves(state, [](GameConfig& c, int i) { c.SaveUpgradeLevel(1 + i % 13, 4 + i % 50); });
}

// An enemy kill's gold gain recorded: add mode, the usual path of the achievement records.
void BM_SaveAchieveRecord(benchmark::State& state) {
    RunSaves(state, [](GameConfig& c, int i) { c.SaveAchieveRecord(7, 0, 5 + i % 7); });
}

BENCHMARK(BM_SaveGold)->Iterations(20000);
BENCHMARK(BM_SaveNinjaListOf30)->Iterations(20000);
BENCHMARK(BM_SaveUpgradeLevel)->Iterations(20000);
BENCHMARK(BM_SaveAchieveRecord)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
