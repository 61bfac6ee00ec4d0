// Start-up cost of the synthesised sounds: the game renders every clip once before the field
// music starts, so the whole set has to stay well inside a loading screen's patience.
#include <benchmark/benchmark.h>

#include "presentation/SoundBank.h"

namespace {

using Type = SoundManager::EffectSoundType;

void BM_RenderFieldMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundBank::RenderFieldMusic());
}
BENCHMARK(BM_RenderFieldMusic)->Unit(benchmark::kMillisecond);

void BM_RenderBossMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundBank::RenderBossMusic());
}
BENCHMARK(BM_RenderBossMusic)->Unit(benchmark::kMillisecond);

void BM_RenderEveryEffectTake(benchmark::State& state) {
    for (auto _ : state)
        for (int kind = 0; kind < SoundManager::kEffectSoundTypeCount; ++kind)
            for (int take = 0; take < SoundBank::TakeCount(static_cast<Type>(kind)); ++take)
                benchmark::DoNotOptimize(SoundBank::RenderEffect(static_cast<Type>(kind), take));
}
BENCHMARK(BM_RenderEveryEffectTake)->Unit(benchmark::kMillisecond);

// What the first SoundBank::Get costs: every clip rendered and packed for the mixer, the two music
// loops on worker threads.
void BM_WholeBank(benchmark::State& state) {
    for (auto _ : state) {
        SoundBank bank;
        benchmark::DoNotOptimize(bank.fieldMusic);
    }
}
BENCHMARK(BM_WholeBank)->Unit(benchmark::kMillisecond)->UseRealTime();


}  // namespace

BENCHMARK_MAIN();
