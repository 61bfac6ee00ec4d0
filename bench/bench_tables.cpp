// Loading the seven shipped tables as the game scene does at start: read, decode, parse, type
// and file every row. Budget: under 5 ms. The files sit in the page cache after the first
// iteration, as they do on a phone that has just unpacked them; the parse alone is measured too.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/CSVReader.h"
#include "data/DataManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

const char* const kTables[] = {"Table_Ninja", "Table_Enemy", "Table_Upgrade", "Table_Shop",
                               "Table_Acheive", "Table_Skill", "Table_Language"};

void BM_LoadGameTables(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    int finished = 0;
    for (auto _ : state) {
        DataManager::ResetInstanceForTests();
        DataManager::instance()->LoadGameTable([&] { ++finished; });
        benchmark::DoNotOptimize(DataManager::instance()->GetMaxNinjaLevel());
    }
    if (finished != static_cast<int>(state.iterations()))
        state.SkipWithError(("tables did not load: " + DataManager::instance()->LastError().text).c_str());
    state.counters["enemyLevels"] = static_cast<double>(DataManager::instance()->EnemyList.size());
    DataManager::ResetInstanceForTests();
    engine::World::Reset();
}
BENCHMARK(BM_LoadGameTables)->Unit(benchmark::kMicrosecond);

void BM_ParseShippedText(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    std::vector<std::string> texts;
    std::size_t bytes = 0;
    for (const char* table : kTables) {
        auto raw = engine::Application::ReadAllBytes(engine::Application::dataPath() + "/Table/" + table + ".csv");
        if (!raw) {
            state.SkipWithError("shipped tables not found");
            return;
        }
        bytes += raw->size();
        texts.push_back(CSVReader::DecodeTableBytes(*raw));
    }
    for (auto _ : state)
        for (const std::string& text : texts) benchmark::DoNotOptimize(CSVReader::ParseData(text));
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_ParseShippedText)->Unit(benchmark::kMicrosecond);

// Baseline of the load: reading the same seven files and decoding them to text, nothing parsed.
void BM_BaselineReadAndDecodeTables(benchmark::State& state) {
    for (auto _ : state) {
        for (const char* table : kTables) {
            auto raw = engine::Application::ReadAllBytes(engine::Application::dataPath() + "/Table/" + table + ".csv");
            if (!raw) {
                state.SkipWithError("shipped tables not found");
                return;
            }
            benchmark::DoNotOptimize(CSVReader::DecodeTableBytes(*raw));
        }
    }
}
BENCHMARK(BM_BaselineReadAndDecodeTables)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
