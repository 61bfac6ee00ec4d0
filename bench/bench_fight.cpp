// Headless speed, reported as game seconds simulated per wall second: an early boss fight at full
// speed, from a fresh level 1 with eight level-3 ninjas, through the wave of minions and the boss,
// to the boss kill that saves level 2; and two minutes of a late game as the saved game brings it
// up: the field the balance bot leaves on seed 1 after 8.2 simulated hours (enemy level 198, 19
// ninjas), and the same field filled to 30 ninjas.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "GameScene.h"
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
using bench_scene::kStep;
using bench_scene::Run;
constexpr int kNinjas = 8;
constexpr float kGiveUp = 600.0f;  // game seconds

struct Fight {
    double gameSeconds = 0;
    double wallSeconds = 0;  // of the fight alone, without bringing the scene up
};

// One fight on a fresh game scene, from the first minion to the kill.
Fight OneFight() {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    GameManager* gm = bench_scene::StartGameScene(1.05f);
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

// The saved game of the bot's seed-1 run at 8.2 simulated hours, key by key.
constexpr const char* kLateNinjas =
    "4036:25:-4.5:1.59567&4077:23:-1.1:0.3390217&4155:19:-1.212314:-1.079165&4172:18:-2.007808:-1.17501&"
    "4179:20:-1.324458:3.8&4183:17:-2.800578:1.501201&4186:22:-2.009011:2.48001&4188:10:-1.1:1.701718&"
    "4189:21:-1.877147:3.579202&4194:16:-3.858385:2.639881&4195:15:-4.36386:-2&4197:12:-4.5:2.541785&"
    "4202:14:-3.895198:0.5777138&4206:11:-4.301399:3.644346&4207:3:-3.647027:1.798512&4208:8:-3.026014:0.6281326&"
    "4210:1:-2.696975:-1.879955&4211:6:-2.573577:3.73493&4212:3:-1.210535:-2&";
constexpr int kLateSavedNinjas = 19;
constexpr int kFullField = 30;
constexpr int kLateEnemyLevel = 198;
constexpr float kLatePlay = 120.0f;  // game seconds timed, after the field is up

// The late save, with EXTRA more ninjas (levels 1 to 11, spread over the free middle of the area).
void WriteLateSave(int extra) {
    engine::PlayerPrefs::DeleteAll();
    std::string ninjas = kLateNinjas;
    for (int i = 0; i < extra; ++i) {
        const float x = scene::kNinjaMinX + 0.5f + 0.6f * static_cast<float>(i % 4);
        const float y = scene::kNinjaMinY + 1.0f + 0.9f * static_cast<float>(i / 4);
        ninjas += std::to_string(5000 + i) + ":" + std::to_string(1 + i) + ":" + std::to_string(x) + ":" +
                  std::to_string(y) + "&";
    }
    engine::PlayerPrefs::SetString("Ninja", ninjas);
    engine::PlayerPrefs::SetInt("Enemy", kLateEnemyLevel);
    engine::PlayerPrefs::SetString("Upgrade", "1:22&2:23&3:21&5:15&6:15&7:21&8:27&9:81&10:17&11:20&12:105&13:16&");
    engine::PlayerPrefs::SetString("Achieve", "1:13&2:6&3:11&5:7&6:7&7:8&8:8&9:8&10:8&");
    engine::PlayerPrefs::SetString("AchieveRecord",
                                   "1:197&2:4596&3:25&5:134&6:120&7:38169480&8:2551&9:37732354&10:2109&");
    engine::PlayerPrefs::SetInt("Gold", 437126);
    engine::PlayerPrefs::SetInt("Diamond", 442);
    engine::PlayerPrefs::SetString("SeedCount", "0");
    engine::PlayerPrefs::SetInt("languageType", 1);
    for (int step : {1, 4, 5, 6, 7}) engine::PlayerPrefs::SetInt("tutorial_" + std::to_string(step), 1);
    engine::PlayerPrefs::Save();
}

// The game scene brought up from the late save and played for kLatePlay game seconds.
void PlayLateGame(benchmark::State& state, int extra) {
    double game = 0, wall = 0;
    int ninjas = 0, level = 0;
    for (auto _ : state) {
        WriteLateSave(extra);
        GameManager* gm = bench_scene::StartGameScene(3.0f);
        ninjas = gm->GetNinjaCount();
        level = EnemyManager::instance()->GetEnemyLevel();
        const float start = gm->GetGameTime();
        const auto t0 = std::chrono::steady_clock::now();
        while (gm->GetGameTime() - start < kLatePlay) engine::App::Frame(kStep);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        game += gm->GetGameTime() - start;
    }
    // The figure stands for the field its name says, or for nothing.
    if (ninjas != kLateSavedNinjas + extra || level < kLateEnemyLevel - 2)
        state.SkipWithError(("the late save came up with " + std::to_string(ninjas) + " ninjas at enemy level " +
                             std::to_string(level)).c_str());
    state.counters["ninjas"] = ninjas;
    state.counters["enemy_level"] = level;
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
}

void BM_LateGameSaved(benchmark::State& state) { PlayLateGame(state, 0); }
BENCHMARK(BM_LateGameSaved)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LateGameFullField(benchmark::State& state) { PlayLateGame(state, kFullField - kLateSavedNinjas); }
BENCHMARK(BM_LateGameFullField)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return RunGameBenchmarks(argc, argv, "fight"); }
