// The engine's test fixture over a clean game: every game singleton, setting and service backend
// back to a fresh process's before and after each test (CleanGame.h).
#pragma once

#include "support/CleanGame.h"
#include "support/EngineTest.h"

namespace testing_support {

class CleanGameTest : public CleanTest<ResetGame> {};

}  // namespace testing_support
