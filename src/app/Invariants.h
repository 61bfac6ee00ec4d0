// The soak's watch over a long run: every simulated minute it checks the game's invariants and
// samples the object, component and routine counts. On when $SR_INVARIANTS is set (to a file that
// receives one CSV line a check, or to 1 for the log only); each broken invariant is an error
// line starting "Invariant broken".
#pragma once

#include <memory>

#include "engine/core/App.h"

namespace app {

// The watch as a subsystem, or nothing when $SR_INVARIANTS is not set.
std::unique_ptr<engine::Subsystem> MakeInvariantWatch();

}  // namespace app
