// Brings the engine up from the options and tears it down again.
#pragma once

#include "app/Options.h"

namespace app {

// Paths, log, preferences, random seed, language, subsystems, content. False (logged) on failure.
bool Boot(const Options& options);
// Runs the window loop until the player quits; returns the exit code.
int RunWindow();
void Shutdown();

}  // namespace app
