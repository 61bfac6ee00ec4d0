// The save check: opens a data folder's preference store and reads every key with the game's own
// readers, without starting the game. Used by the kill test after each kill.
#pragma once

#include "app/Options.h"

namespace app {

// Prints {"prefs": {...}, "problems": [...]} on stdout. Exit codes: 0 every key reads, 1 the store
// does not open (or was found damaged and set aside), 4 a key the game's readers reject.
int CheckSave(const Options& options);

}  // namespace app
