// The headless runner: feeds a script to the game, one command a line.
#pragma once

#include <string>

#include "app/Options.h"
#include "app/Script.h"
#include "engine/core/Json.h"

namespace app {

// Exit codes: 0 done, 2 a malformed script line, 3 a command that failed while running.
int RunScript(const ScriptParse& script, const Options& options);
// The same from the hand-over of a restart (null: from the first line). With --monkey-check the
// monkey's invariants are checked after every frame (exit code 4 when one breaks) and a command
// that cannot run is skipped.
int RunScriptFrom(const ScriptParse& script, const Options& options, const engine::Json& carry);
// Reads, parses and runs a script file (Boot included).
int RunHeadless(const Options& options);
// The balance bot on the game scene (Boot included). Exit codes: 0 done, 1 could not start,
// 2 the table cannot be written, 4 an invariant broke (the row and the state document are
// printed), 5 a wall outlasted the limit.
int RunBot(const Options& options);

}  // namespace app
