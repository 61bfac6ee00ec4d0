// Fixture of the seed and ninja tests: the real engine headless with the shipped tables and a fresh
// save store (GameTest), and a small game scene holding what the ninjas meet: camera, field object,
// the HUD pieces they talk to, the field grid with the scene's bounds, effects, sprites, sounds and
// the shuriken pools, and the controller with the ninja template.
#pragma once

#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "battle/RespawnArea.h"
#include "battle/WeaponManager.h"
#include "content/NinjaContent.h"
#include "content/PresentationContent.h"
#include "content/SceneValues.h"
#include "content/UiKit.h"
#include "content/WeaponContent.h"
#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "presentation/EffectManager.h"
#include "presentation/SoundManager.h"
#include "presentation/SpriteManager.h"
#include "support/GameTest.h"

namespace battle_test {

class NinjaSceneTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RespawnArea::ResetForTests();
        EffectManager::ResetForTests();
        SpriteManager::ResetForTests();
        SoundManager::ResetForTests();
        // The pools clone templates of the last test's registry: a fresh manager for each test.
        WeaponManager::ResetInstanceForTests();
        content::RegisterPresentationContent();
        content::RegisterWeaponContent();
        content::RegisterNinjaContent();
    }
    void TearDown() override {
        GameTest::TearDown();
        WeaponManager::ResetInstanceForTests();
    }

    // Builds the scene; the controller loads the tables and applies the saved data as it is created.
    GameManager* BuildScene() {
        using namespace content::ui;
        namespace sv = content::scene;
        {
            engine::World::BuildScope scope;
            engine::GameObject* cam = engine::GameObject::Create("Main Camera");
            cam->SetTag("MainCamera");
            cam->transform()->SetPosition({0, 0, -10});
            cam->AddComponent<engine::Camera>()->orthographicSize = sv::kOrthographicSize;
            field = engine::GameObject::Create("PlayObject");

            engine::GameObject* canvasGo = engine::GameObject::Create("Canvas");
            canvasGo->AddComponent<engine::Canvas>();
            engine::Transform* canvas = canvasGo->transform();
            auto* ui = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
            engine::GameObject* alert = Node("Alert", canvas, Centre({0, 200}, {900, 150}));
            ui->Alert = alert;
            ui->TextAlert = Label("TextAlert", alert->transform(), Full(), "", 48);
            ui->Population = Label("Population", canvas, Top(0, {200, 100}), "0", 48);
            auto* popAnim = ui->Population->gameObject()->AddComponent<engine::Animation>();
            popAnim->clip = engine::AnimationLibrary::Get("UI_Population_Alert");
            popAnim->playAutomatically = false;
            ui->SeedStep = Label("SeedStep", canvas, Bottom(0, {300, 80}), "0/5", 48);
            ui->SeedSlide = Gauge("SeedSlide", canvas, Bottom(100, {280, 40}), "", "");
            ui->TutorialArrowStuff = Node("TutorialArrowStuff", canvas, Bottom(420, {140, 140}));
            ui->TutorialArrowFusion = engine::GameObject::Create("TutorialArrowFusion");

            auto* area = engine::GameObject::Create("RespawnArea")->AddComponent<RespawnArea>();
            area->ninjaMinX = sv::kNinjaMinX;
            area->ninjaMaxX = sv::kNinjaMaxX;
            area->ninjaMinY = sv::kNinjaMinY;
            area->ninjaMaxY = sv::kNinjaMaxY;
            area->ninjaXGridCount = sv::kNinjaXGridCount;
            area->ninjaYGridCount = sv::kNinjaYGridCount;
            area->enemyMinX = sv::kEnemyMinX;
            area->enemyMaxX = sv::kEnemyMaxX;
            area->enemyMinY = sv::kEnemyMinY;
            area->enemyMaxY = sv::kEnemyMaxY;
            area->enemyXGridCount = sv::kEnemyXGridCount;
            area->enemyYGridCount = sv::kEnemyYGridCount;

            content::BuildEffectManager();
            content::BuildSpriteManager();
            content::BuildSoundManager();

            auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
            gm->Ninja = engine::Resources::Load(content::kNinjaTemplatePath);
            gm->PlayerObject = field;
            gm->SeedCreateTime = sv::kSeedCreateTime;
            gm->DefaultSeedCount = sv::kDefaultSeedCount;
        }
        // Both are repeatable: whether or not the controller's start-up already did them.
        RespawnArea::instance()->InitRespawnArea();
        WeaponManager::instance()->Init();
        return GameManager::instance();
    }

    // Through the ready sequence, the start control and the 1 s start: play is running.
    GameManager* BuildAndStart() {
        GameManager* gm = BuildScene();
        RunFor(1.7f);
        UIManager::instance()->GameStart();
        RunFor(1.05f);
        return gm;
    }

    // A hatched ninja of level lv at a position local to the field (as a saved ninja is loaded).
    Ninja* PlaceNinja(int id, int lv, float x, float y) {
        SaveCodec::SavedNinja record;
        record.lv = lv;
        record.x = x;
        record.y = y;
        return GameManager::instance()->CreateNinja(id, &record, 0, {});
    }

    static engine::Vector2 ScreenOf(engine::Vector3 world) {
        return engine::Camera::main()->WorldToScreenPoint(world).xy();
    }

    static std::vector<int> LevelsOnField() {
        std::vector<int> levels;
        for (auto& h : GameManager::instance()->NinjaList)
            if (h) levels.push_back(h->GetComponent<Ninja>()->GetLevel());
        return levels;
    }

    engine::GameObject* field = nullptr;
};

}  // namespace battle_test
