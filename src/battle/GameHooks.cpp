/*
 * Holds one shared set of callbacks and forwards the battle's calls to those that are bound.
 */
#include "battle/GameHooks.h"

#include <utility>

namespace {
GameHooks& Bound() {
    static GameHooks hooks;
    return hooks;
}
}  // namespace

const GameHooks& GameHooks::Get() { return Bound(); }

// Replaces the whole set, so a field left empty unbinds its hook.
void GameHooks::Set(GameHooks hooks) { Bound() = std::move(hooks); }

void GameHooks::InitVideo() {
    if (Get().initVideo) Get().initVideo();
}

// The emptiness test must come first: calling an empty std::function throws.
bool GameHooks::IsVideoReady() { return Get().isVideoReady && Get().isVideoReady(); }

void GameHooks::ShowBanner(bool enable) {
    if (Get().showBanner) Get().showBanner(enable);
}

void GameHooks::BossKilled(int level) {
    if (Get().onBossKilled) Get().onBossKilled(level);
}

void GameHooks::NewNinja(int level) {
    if (Get().onNewNinja) Get().onNewNinja(level);
}
