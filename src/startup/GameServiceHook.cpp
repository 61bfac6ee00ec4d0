/*
 * Forwards the start-up sequence's two service calls to whatever functions are wired in, and
 * answers the sign-in callback itself when none is.
 */
#include "startup/GameServiceHook.h"

#include "engine/core/Log.h"

namespace startup {

void GameServiceHook::SetUse(bool use) const {
    if (SetUseGooglePlayGame) SetUseGooglePlayGame(use);
}

void GameServiceHook::Initialize(std::function<void(bool)> done) const {
    if (InitializeGPGS) {
        InitializeGPGS(std::move(done));
        return;
    }
    engine::Log::Info("InitializeGPGS: no game service on this build; sign-in reports false");
    if (done) done(false);
}

}  // namespace startup
