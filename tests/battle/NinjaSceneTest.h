// Fixture of the seed and ninja tests: the real engine headless with the shipped tables, a fresh
// save store and the game scene as the app builds it (GameTest), plus a few ways to place and find
// ninjas.
#pragma once

#include <string>
#include <vector>

#include "battle/EnemyManager.h"
#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "battle/RespawnArea.h"
#include "battle/WeaponManager.h"
#include "content/SceneValues.h"
#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "support/GameTest.h"

namespace battle_test {

class NinjaSceneTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The pools clone templates of the last test's registry: a fresh manager for each test.
        WeaponManager::ResetInstanceForTests();
    }
    void TearDown() override {
        GameTest::TearDown();
        WeaponManager::ResetInstanceForTests();
    }

    // The game scene; the controller loads the tables and applies the saved data as it is created.
    GameManager* BuildScene() {
        GameManager* gm = LoadGame();
        field = engine::GameObject::Find("PlayObject");
        return gm;
    }

    // Through the ready sequence, the start control and the 1 s start: play is running.
    GameManager* BuildAndStart() {
        GameManager* gm = StartPlaying();
        field = engine::GameObject::Find("PlayObject");
        return gm;
    }

    // A hatched ninja of level lv at a position local to the field (as a saved ninja is loaded).
    Ninja* PlaceNinja(int id, int lv, float x, float y) {
        SaveCodec::SavedNinja record;
        record.lv = lv;
        record.x = x;
        record.y = y;
        return GameManager::instance()->CreateNinja(id, &record, GameManager::kCreateLoad, {});
    }

    // No enemy left on the field: throws fly straight ahead.
    static void EmptyTheEnemyField() {
        EnemyManager* enemies = EnemyManager::instance();
        for (auto& h : enemies->enemyList)
            if (h) engine::GameObject::Destroy(h.get());
        enemies->enemyList.clear();
    }

    static engine::Vector2 ScreenOf(engine::Vector3 world) {
        return engine::Camera::main()->WorldToScreenPoint(world).xy();
    }

    static std::vector<int> LevelsOnField() {
        std::vector<int> levels;
        for (auto& h : GameManager::instance()->GetNinjaList())
            if (h) levels.push_back(h->GetComponent<Ninja>()->GetLevel());
        return levels;
    }

    engine::GameObject* field = nullptr;
};

}  // namespace battle_test
