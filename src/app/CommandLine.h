// Command line of the game: window, headless runner, help.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"

namespace app {

// What a numeric flag takes.
struct NumberRule {
    double lo = 0;
    double hi = 0;
    bool aboveLo = false;  // lo itself is out of range
    bool whole = false;    // integers only
    const char* range = "";  // the range in words, for the error
};
// The whole text as a number of the rule's range into `out`; else the error, naming the flag.
std::string ReadNumber(std::string_view flag, std::string_view text, const NumberRule& rule, double& out);

struct FlagsRead {
    std::string error;  // the first bad flag's, or ""
    bool help = false;  // --help: nothing else was read
};
// Reads the flags of args (args[0] is the program) into `o`.
FlagsRead ReadFlags(const std::vector<std::string>& args, Options& o);

// Parses the flags and runs the game; returns the process exit code.
int Main(int argc, char** argv);

}  // namespace app
