// The headless runner: feeds a script to the game, one command a line.
#pragma once

#include <string>

#include "app/Options.h"
#include "app/Script.h"

namespace app {

// Exit codes: 0 done, 2 a malformed script line, 3 a command that failed while running.
int RunScript(const ScriptParse& script, const Options& options);
// Reads, parses and runs a script file (Boot included).
int RunHeadless(const Options& options);

}  // namespace app
