// The cloud save's two ends with a full field of ninjas: GetGameData (the document of the copy)
// and the whole load path, SetGameData and the rebuild of the field (ReInitGame to its restart).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/GameManager.h"
#include <unistd.h>

#include "content/Content.h"
#include "content/SceneValues.h"
#include "data/DataManager.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/platform/Display.h"
#include "engine/widgets/EventSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNinjas = 25;  // the population limit of the last upgrade level fits them

struct Game {
    fs::path folder;
    GameManager* gm = nullptr;
};

// The game scene headless, started, with a full field of ninjas of many levels.
Game StartFullField() {
    Game g;
    engine::Log::SetStderrEnabled(false);
    g.folder = fs::temp_directory_path() / ("bench-doc-" + std::to_string(::getpid()));
    fs::remove_all(g.folder);
    fs::create_directories(g.folder);
    engine::Application::SetDataPath(SR_SOURCE_ASSETS);
    engine::Application::SetPersistentDataPath(g.folder.string());
    engine::PlayerPrefs::Open((g.folder / "prefs.db").string());
    std::string ninjas;
    for (int id = 1; id <= kNinjas; ++id)
        ninjas += std::to_string(id) + ":" + std::to_string(1 + id % 20) + ":" + std::to_string(-4.4f + static_cast<float>(id % 5) * 0.8f) +
                  ":" + std::to_string(-4.8f + static_cast<float>(id / 5) * 1.1f) + "&";
    engine::PlayerPrefs::SetString("Ninja", ninjas);
    engine::PlayerPrefs::SetString("Upgrade", "1:5&2:3&3:10&7:4&8:4&9:3&10:2&12:6&");
    engine::PlayerPrefs::SetInt("Gold", 123456);
    engine::PlayerPrefs::SetInt("tutorial_1", 1);
    engine::PlayerPrefs::Save();
    engine::Random::InitState(1);
    engine::App::AddSubsystem(engine::Display::Create({.headless = true}));
    engine::App::AddSubsystem(std::make_unique<engine::EventSystem>());
    engine::App::AddSubsystem(std::make_unique<engine::Physics2D>());
    content::RegisterAll();
    engine::SceneManager::LoadSceneNow(content::scene::kGameScene);
    g.gm = GameManager::instance();
    for (int i = 0; i < 110; ++i) engine::App::Frame(1.0f / 60);
    UIManager::instance()->GameStart();
    for (int i = 0; i < 70; ++i) engine::App::Frame(1.0f / 60);
    return g;
}

// One scene for both benchmarks, brought up once and left for the process to end.
Game& Shared() {
    static Game game = StartFullField();
    return game;
}

void BM_GetGameData(benchmark::State& state) {
    Shared();
    engine::Log::SetLevel(engine::LogLevel::Warning);  // the document's log line is not the cost measured
    for (auto _ : state) benchmark::DoNotOptimize(GameConfig::instance()->GetGameData());
    state.counters["ninjas"] = static_cast<double>(GameConfig::instance()->NinjaInfo.size());
}
BENCHMARK(BM_GetGameData)->Unit(benchmark::kMicrosecond);

// SetGameData and the rebuild: the routine's 0.5 s wait is run as frames, the rest is the work.
void BM_LoadPath(benchmark::State& state) {
    Shared();
    engine::Log::SetLevel(engine::LogLevel::Warning);
    const std::string doc = GameConfig::instance()->GetGameData();
    for (auto _ : state) {
        GameManager::instance()->HoldForLoad();
        GameConfig::instance()->SetGameData(doc);
        GameManager::instance()->ReInitGame();
        for (int i = 0; i < 32; ++i) engine::App::Frame(1.0f / 60);
    }
    state.counters["ninjas"] = static_cast<double>(GameManager::instance()->GetNinjaCount());
}
BENCHMARK(BM_LoadPath)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
