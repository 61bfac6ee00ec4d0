// The game-service component as the start-up sequence reaches it: two calls the scene wires to
// the service (its `useGooglePlayGame` flag and `InitializeGPGS`). A call with nothing wired
// reports false, so the sequence never waits on a service that is not there.
#pragma once

#include <functional>

namespace startup {

struct GameServiceHook {
    // Sets the service's useGooglePlayGame flag.
    std::function<void(bool)> SetUseGooglePlayGame;
    // Starts the sign-in; the callback receives whether it succeeded.
    std::function<void(std::function<void(bool)>)> InitializeGPGS;

    void SetUse(bool use) const;
    // Calls InitializeGPGS, or reports false (logged) when none is wired.
    void Initialize(std::function<void(bool)> done) const;
};

}  // namespace startup
