// The monkey: a random player that never tires. It plays the game scene headless with random
// events (taps on visible controls and anywhere, drags of ninjas, the back key, app pauses, clock
// jumps, ad modes, restarts, exports and imports, cloud saves and loads, the settings), checks the
// invariants of MonkeyWatch after every frame, and writes every event as runner script lines, so a
// failing run replays with --script FILE --monkey-check and shrinks with --monkey-shrink.
#pragma once

#include "app/Options.h"

namespace app {

// Exit codes: 0 the hours passed with every invariant holding, 1 could not start, 4 an invariant
// broke (its name, the script and the state document are in the output folder).
int RunMonkey(const Options& options);
// Delta debugging over the events of a failing monkey script: removes chunks while the same
// invariant still breaks. Exit codes: 0 the cut script is written, 1 the script does not break.
int ShrinkMonkeyScript(const Options& options);

}  // namespace app
