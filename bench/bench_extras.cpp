// The additions' costs: the number formatter per call in each notation, the time-away
// computation with its rolling rate, making a rolling backup (a full document written and the
// oldest dropped), and wrapping and unwrapping an export line.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "presentation/NumberFormat.h"
#include "save/SaveBackup.h"
#include "save/SaveDocument.h"
#include "save/SaveExport.h"
#include "save/TimeAway.h"

namespace {

// A full field's document: 25 ninjas, every upgrade and achievement kind.
std::string FullDocument() {
    SaveDocument::GameSaveInfo info;
    info.SeedCount = 12;
    info.Gold = 1234567;
    info.Diamond = 890;
    info.Enemy = 30;
    for (int k = 1; k <= 13; ++k) info.Upgrade[k] = 10 + k;
    for (int k = 1; k <= 10; ++k) {
        info.AchieveData[k] = 3;
        info.AchieveRecord[k] = 1000 * k;
    }
    // The first value cycles through 1 to 20, so id 19 gets 20 and id 20 starts again at 1; x
    // climbs from -3.7 to 3.5 while y falls from 1.4 to -1.0.
    for (int id = 1; id <= 25; ++id) info.Ninja[id] = {id % 20 + 1, -4.0f + 0.3f * static_cast<float>(id), 1.5f - 0.1f * static_cast<float>(id)};
    return SaveDocument::Write(info);
}

void BM_Format(benchmark::State& state) {
    const auto notation = static_cast<NumberFormat::Notation>(state.range(0));
    int64_t v = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumberFormat::Format(v, notation));
        // Grows about sevenfold a step (1, 20, 153, 1084), so the formatter meets numbers of many
        // lengths. Past INT32_MAX the remainder brings it back under 1000003, which also keeps the
        // 64-bit product from overflowing.
        v = v * 7 + 13;
        if (v > INT32_MAX) v %= 1000003;
    }
}
BENCHMARK(BM_Format)->Arg(0)->Arg(1)->Arg(2)->ArgName("notation");

void BM_TimeAwayCompute(benchmark::State& state) {
    TimeAway::GoldRate rate;
    rate.Seed(3.5);
    int64_t away = 60;
    for (auto _ : state) {
        rate.AddGold(7);
        rate.Advance(1.0f / 60);
        TimeAway::Input in{rate.PerSecond(), away, 2, 10, 10};
        benchmark::DoNotOptimize(TimeAway::Compute(in));
        // After the first 60 the time away stays between 97 and 40096, changing on each pass so
        // that the computation does not get the same input twice running.
        away = away % 40000 + 97;
    }
}
BENCHMARK(BM_TimeAwayCompute);

void BM_MakeBackup(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    // The process id keeps runs going on at the same time out of each other's folder. The folder
    // is removed after the loop, so each call of this function by the library starts with a new
    // one.
    const auto dir = std::filesystem::temp_directory_path() / ("sr-bench-backup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    const std::string doc = FullDocument();
    for (auto _ : state) benchmark::DoNotOptimize(SaveBackup::Keep(doc, "a benchmark"));
    // Counts the document's own length once per backup, whatever Keep writes besides.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MakeBackup)->Unit(benchmark::kMicrosecond);

void BM_ExportLine(benchmark::State& state) {
    const std::string doc = FullDocument();
    for (auto _ : state) benchmark::DoNotOptimize(SaveExport::Encode(doc));
}
BENCHMARK(BM_ExportLine)->Unit(benchmark::kMicrosecond);

void BM_ImportLine(benchmark::State& state) {
    // Encoded once ahead of the loop, so that only the decoding is timed.
    const std::string line = SaveExport::Encode(FullDocument());
    for (auto _ : state) benchmark::DoNotOptimize(SaveExport::Decode(line));
}
BENCHMARK(BM_ImportLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
