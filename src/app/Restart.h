// A quit and a start of the same command line on the same data folder, as a player closing the
// app and opening it again: the process ends its game as a quit does and replaces itself with a
// fresh one, handing on what the run needs (the script line to go on from, the monkey's state).
#pragma once

#include <string>

#include "app/Options.h"
#include "engine/core/Json.h"

namespace app {

// Where the hand-over of a run on this data folder is written.
std::string CarryPath(const Options& options);
// The hand-over of the process before this one (null for the first process of a run).
engine::Json ReadCarry(const Options& options);
// Ends the game as a quit does, writes `carry` and starts the command line again with --resume.
// Returns only when the new process could not be started (the reason on stderr).
void RestartProcess(const Options& options, const engine::Json& carry);

}  // namespace app
