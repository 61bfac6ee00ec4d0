// The whole game back to the state of a fresh process, in one place: every fixture calls it before
// and after each test, so no test sees what an earlier one left behind (run the binaries whole and
// shuffled to check).
#pragma once

namespace testing_support {

// The engine: quit hooks and subsystems, every object and routine, templates, scenes, input, the
// clock and the collision matrix.
void ResetEngine();
// ResetEngine, then the rest of the process: every singleton and its pools, the save store handle,
// folders, wall clock, random generator, language, volumes, log capture and the service backends.
void ResetGame();

}  // namespace testing_support
