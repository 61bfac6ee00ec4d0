// The crowded field both battle benchmarks time, the native one (bench_battle.cpp) and the
// browser's (web/bench_battle_web.cpp): 100 hatched ninjas over the ninja area, levels 1 to 10
// mixed, throwing often enough at the five enemies of the first wave (made tough enough to stand)
// to keep about 200 shurikens in flight, a third of them under the speed skill.
#pragma once

#include <filesystem>
#include <memory>

#include "GameScene.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "content/Content.h"
#include "content/SceneValues.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "ui/UIManager.h"

namespace battle_field {

namespace scene = content::scene;

using bench_scene::kStep;
using bench_scene::Run;
constexpr int kNinjas = 100;
// Throws 2.6 times as often as the table says: with the wave standing in their way (most
// shurikens hit within a few frames) that keeps about 200 in flight.
constexpr float kIntervalStretch = 0.38f;
constexpr double kShurikens = 200;
constexpr double kShurikensSlack = 30;

// The field a ninja meets, its controller started, and 100 hatched ninjas spread over the area.
inline GameManager* BringUpField(const std::filesystem::path& dir) {
    engine::Application::SetPersistentDataPath(dir.string());
    engine::PlayerPrefs::Open((dir / "prefs.db").string());
    engine::App::AddSubsystem(std::make_unique<engine::Physics2D>());
    content::RegisterAll();
    GameManager* gm = bench_scene::StartGameScene(1.05f);

    // Ten columns by ten rows over the ninja area, levels 1 to 10 mixed.
    for (int i = 0; i < kNinjas; ++i) {
        SaveCodec::SavedNinja record;
        record.lv = 1 + i % 10;
        record.x = scene::kNinjaMinX + (scene::kNinjaMaxX - scene::kNinjaMinX) * static_cast<float>(i % 10) / 9.0f;
        record.y = scene::kNinjaMinY + (scene::kNinjaMaxY - scene::kNinjaMinY) * static_cast<float>(i / 10) / 9.0f;
        Ninja* ninja = gm->CreateNinja(i + 1, &record, GameManager::kCreateLoad, {});
        ninja->SetPause(false);
        ninja->attackTime *= kIntervalStretch;
    }
    // The wave stands: every hit lands and reacts, none kills.
    for (Enemy* e : EnemyManager::instance()->Enemies()) e->HP = e->currentHP = 1e12f;
    // A third of them under the speed skill, so that auras follow them as well.
    for (int i = 0; i < kNinjas; i += 3)
        gm->GetNinjaList()[static_cast<size_t>(i)]->GetComponent<Ninja>()->SetSkill(static_cast<int>(SkillDef::Acc), true);
    return gm;
}

}  // namespace battle_field
