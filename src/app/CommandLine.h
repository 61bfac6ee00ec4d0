// Command line of the game: window, headless runner, help.
#pragma once

namespace app {
// Parses the flags and runs the game; returns the process exit code.
int Main(int argc, char** argv);
}
