// The whole game back to the state of a fresh process, in one place: every fixture calls it before
// and after each test, so no test sees what an earlier one left behind (run the binaries whole and
// shuffled to check).
#pragma once

#include "support/CleanEngine.h"

namespace testing_support {

// ResetEngineProcess, then the game: every singleton and its pools, the settings and totals read
// from the store, and the service backends.
void ResetGame();

}  // namespace testing_support
