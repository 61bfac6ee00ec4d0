// A boss fight simulated headless at full speed: from a fresh level 1 with eight level-3 ninjas,
// through the wave of minions and the boss, to the boss kill that saves level 2. Reported as game
// seconds simulated per wall second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "GameBenchMain.h"
#include "battle/EnemyManager.h"
#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "content/Content.h"
#include "content/SceneValues.h"
#include "engine/core/App.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "ui/UIManager.h"

namespace {

namespace scene = content::scene;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kNinjas = 8;
constexpr float kGiveUp = 600.0f;  // game seconds

void Run(float seconds) {
    for (float t = 0; t < seconds; t += kStep) engine::App::Frame(kStep);
}

struct Fight {
    double gameSeconds = 0;
    double wallSeconds = 0;  // of the fight alone, without bringing the scene up
};

// One fight on a fresh game scene, from the first minion to the kill.
Fight OneFight() {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    engine::SceneManager::LoadSceneNow(scene::kGameScene);
    GameManager* gm = GameManager::instance();
    Run(1.7f);
    UIManager::instance()->GameStart();
    Run(1.05f);
    for (int i = 0; i < kNinjas; ++i) {
        SaveCodec::SavedNinja record;
        record.lv = 3;
        record.x = scene::kNinjaMinX + 0.8f * static_cast<float>(i % 4);
        record.y = scene::kNinjaMinY + 1.5f * static_cast<float>(i / 4);
        gm->CreateNinja(i + 1, &record, GameManager::kCreateLoad, {})->SetPause(false);
    }
    const float start = gm->GetGameTime();
    const auto t0 = std::chrono::steady_clock::now();
    while (EnemyManager::instance()->GetEnemyLevel() < 2 && gm->GetGameTime() - start < kGiveUp)
        engine::App::Frame(kStep);
    return {gm->GetGameTime() - start, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()};
}

void BM_BossFightFirstMinionToKill(benchmark::State& state) {
    double game = 0, wall = 0;
    for (auto _ : state) {
        const Fight fight = OneFight();
        game += fight.gameSeconds;
        wall += fight.wallSeconds;
    }
    if (EnemyManager::instance()->GetEnemyLevel() < 2) state.SkipWithError("the boss was not killed");
    state.counters["game_s_per_fight"] = game / static_cast<double>(state.iterations());
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BM_BossFightFirstMinionToKill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGameBenchmarks(argc, argv, "fight"); }
