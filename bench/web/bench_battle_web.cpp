// The battle frame of bench_battle.cpp in the browser: the same crowded field (100 hatched ninjas
// attacking the five enemies of the first wave, about 200 shurikens in flight, a third under the
// speed skill), then frames of logic timed with the page's clock. The page reads the result from
// window.srBench; scripts/web/bench_web.py compares it with the native benchmark of the same run.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "battle/WeaponManager.h"
#include "content/Content.h"
#include "content/SceneValues.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "ui/UIManager.h"

namespace {

namespace scene = content::scene;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kNinjas = 100;
constexpr float kIntervalStretch = 1.75f;

void Run(float seconds) {
    for (float t = 0; t < seconds; t += kStep) engine::App::Frame(kStep);
}

void BringUpField() {
    engine::Application::SetPersistentDataPath("/tmp/bench");
    engine::PlayerPrefs::Open("/tmp/bench/prefs.db");
    engine::App::AddSubsystem(std::make_unique<engine::Physics2D>());
    content::RegisterAll();
    engine::SceneManager::LoadSceneNow(scene::kGameScene);
    GameManager* gm = GameManager::instance();
    Run(1.7f);
    UIManager::instance()->GameStart();
    Run(1.05f);
    for (int i = 0; i < kNinjas; ++i) {
        SaveCodec::SavedNinja record;
        record.lv = 1 + i % 10;
        record.x = scene::kNinjaMinX + (scene::kNinjaMaxX - scene::kNinjaMinX) * static_cast<float>(i % 10) / 9.0f;
        record.y = scene::kNinjaMinY + (scene::kNinjaMaxY - scene::kNinjaMinY) * static_cast<float>(i / 10) / 9.0f;
        Ninja* ninja = gm->CreateNinja(i + 1, &record, GameManager::kCreateLoad, {});
        ninja->SetPause(false);
        ninja->attackTime *= kIntervalStretch;
    }
    for (Enemy* e : EnemyManager::instance()->Enemies()) e->HP = e->currentHP = 1e12f;
    for (int i = 0; i < kNinjas; i += 3)
        gm->NinjaList[static_cast<size_t>(i)]->GetComponent<Ninja>()->SetSkill(static_cast<int>(SkillDef::Acc), true);
    Run(4.0f);
}

EM_JS(void, Report, (double usPerFrame, int ninjas, int enemies, double shurikens), {
    window.srBench = {usPerFrame: usPerFrame, ninjas: ninjas, enemies: enemies, shurikens: shurikens};
});

}  // namespace

int main() {
    engine::Log::SetStderrEnabled(false);
    BringUpField();
    // Rounds of 200 frames; the median round, as a benchmark's repetitions would give.
    std::vector<double> rounds;
    double shurikens = 0;
    for (int r = 0; r < 9; ++r) {
        const double start = emscripten_get_now();
        for (int i = 0; i < 200; ++i) {
            engine::App::Frame(kStep);
            shurikens += static_cast<double>(WeaponManager::instance()->weaponList.size());
        }
        rounds.push_back((emscripten_get_now() - start) * 1000.0 / 200.0);
    }
    std::sort(rounds.begin(), rounds.end());
    Report(rounds[rounds.size() / 2], GameManager::instance()->GetNinjaCount(),
           static_cast<int>(EnemyManager::instance()->Enemies().size()), shurikens / (9 * 200));
    return 0;
}
