// What the benchmarks that play the game scene share: frames at the game's own step, and the game
// scene as the app builds it, its controller brought up and the game started.
#pragma once

#include "battle/GameManager.h"
#include "content/SceneValues.h"
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "ui/UIManager.h"

namespace bench_scene {

constexpr float kStep = 1.0f / 60.0f;

// Frames of the game's step until at least `seconds` of game time have passed.
inline void Run(float seconds) {
    for (float t = 0; t < seconds; t += kStep) engine::App::Frame(kStep);
}

// Loads the game scene, lets its controller bring the field up, starts the game and plays
// `settle` seconds more.
inline GameManager* StartGameScene(float settle) {
    engine::SceneManager::LoadSceneNow(content::scene::kGameScene);
    GameManager* gm = GameManager::instance();
    Run(1.7f);
    UIManager::instance()->GameStart();
    Run(settle);
    return gm;
}

}  // namespace bench_scene
