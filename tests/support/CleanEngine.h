// The engine back to the state of a fresh process: the engine's tests link only the engine and
// reset with this; the game's fixtures reset the engine with it too (CleanGame.h).
#pragma once

namespace testing_support {

// The engine: quit hooks and subsystems, every object and routine, templates, scenes, input, the
// clock and the collision matrix.
void ResetEngine();
// ResetEngine, then what the engine keeps for the process: the preference store handle, folders,
// wall clock, random generator, language, volumes, text scale and log capture.
void ResetEngineProcess();

}  // namespace testing_support
