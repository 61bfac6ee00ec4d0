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
// The balance bot on the game scene (Boot included). Exit codes: 0 done, 1 could not start,
// 2 the table cannot be written, 4 an invariant broke (the row and the state document are
// printed), 5 a wall outlasted the limit.
int RunBot(const Options& options);

}  // namespace app
