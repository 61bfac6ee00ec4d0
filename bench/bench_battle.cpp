// A whole frame of battle logic on a crowded field: 100 hatched ninjas running their attack clocks,
// clips and throws at the five enemies of the first wave (made tough enough to stand the whole run,
// so every frame has hits, effects and HP bars), the shurikens they keep in flight (about 200,
// counted: the run is an error when the count strays from it), the
// skill auras following a third of them and their draw order kept up, on the game scene as the app
// builds it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "BattleField.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "battle/WeaponManager.h"
#include "content/Content.h"
#include "content/SceneValues.h"
#include "data/DataManager.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/platform/Display.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "ui/UIManager.h"

namespace {

using namespace battle_field;

// Built once: the benchmark runs its body several times, and the field must not be torn down
// between runs (a quit ends the singletons for good). main takes it down.
std::filesystem::path scratch;

GameManager* Field() {
    static GameManager* gm = [] {
        engine::Log::SetStderrEnabled(false);
        char pattern[] = "/tmp/sr-bench-battle-XXXXXX";
        scratch = mkdtemp(pattern) ? pattern : "/tmp";
        GameManager* built = BringUpField(scratch);
        // Until the stream of shurikens is steady: the first throws are far off screen by then.
        Run(4.0f);
        return built;
    }();
    return gm;
}

void BM_BattleFrame100NinjasAttacking(benchmark::State& state) {
    GameManager* gm = Field();
    double inFlight = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        engine::App::Frame(kStep);
        inFlight += static_cast<double>(WeaponManager::instance()->weaponList.size());
        ++frames;
    }
    state.counters["ninjas"] = gm->GetNinjaCount();
    state.counters["enemies"] = static_cast<double>(EnemyManager::instance()->Enemies().size());
    const double shurikens = frames ? inFlight / static_cast<double>(frames) : 0;
    state.counters["shurikens"] = shurikens;
    if (std::fabs(shurikens - kShurikens) > kShurikensSlack)
        state.SkipWithError(("about 200 shurikens should be in flight, there were " + std::to_string(shurikens)).c_str());
}
BENCHMARK(BM_BattleFrame100NinjasAttacking)->Unit(benchmark::kMicrosecond);

// The same frame drawn into the offscreen 1080×1920 frame by the software renderer.
void BM_BattleFrame100NinjasAttackingDrawn(benchmark::State& state) {
    GameManager* gm = Field();
    static engine::Display* display = [] {
        auto d = engine::Display::Create({.headless = true});
        return d ? static_cast<engine::Display*>(engine::App::AddSubsystem(std::move(d))) : nullptr;
    }();
    if (!display) {
        state.SkipWithError("no offscreen display");
        return;
    }
    for (auto _ : state) {
        engine::App::Frame(kStep);
        display->DrawFrame();
    }
    state.counters["ninjas"] = gm->GetNinjaCount();
}
BENCHMARK(BM_BattleFrame100NinjasAttackingDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The scene's objects must go before the process's static state does.
    engine::App::Shutdown();
    engine::PlayerPrefs::Close();
    if (!scratch.empty() && scratch != "/tmp") std::filesystem::remove_all(scratch);
    return 0;
}
