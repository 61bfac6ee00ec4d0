/*
 * Runs posted steps from the frame loop as routines waiting in real time, and builds the ads
 * canvas under its own object on first use.
 */
#include "services/AdHost.h"

#include "engine/core/Routine.h"

void AdHost::Init() {
    ComponentSingleton<AdHost>::Init();
    // A duplicate that did not become the registered instance is not kept.
    if (registeredInstance() == this && !transform()->parent()) engine::GameObject::DontDestroyOnLoad(gameObject());
}

void AdHost::Post(float seconds, std::function<void()> fn) {
    if (!fn) return;
    ++pending;
    StartRoutine(RunLater(seconds, std::move(fn)));
}

// Real time: ads play on while the game is paused or slowed down.
engine::Routine AdHost::RunLater(float seconds, std::function<void()> fn) {
    co_await engine::WaitRealSeconds(seconds);
    // Counted down before the call, so a running step no longer counts itself as pending.
    --pending;
    fn();
}

engine::Transform* AdHost::OverlayCanvas() {
    if (!canvas) {
        engine::GameObject* go = engine::GameObject::Create("AdsCanvas", transform());
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = kCanvasOrder;
        canvas = c;
    }
    return canvas->transform();
}
