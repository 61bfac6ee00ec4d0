// Faults the monkey finds that are filed and being mended elsewhere, each with the issue item it
// belongs to. With --monkey-known a run goes on past them (each is named once on stdout); without
// it they stop the run like any other. An entry goes when its mend is in (and its disabled
// scenario test in tests/scenarios/test_monkey.cpp is enabled).
#pragma once

#include "app/MonkeyWatch.h"

namespace app {

struct KnownFault {
    const char* invariant;  // the broken invariant's name
    const char* detail;     // a fragment of its sentence
    const char* item;       // the issue item it belongs to
};

// The known fault this broken invariant is, or none.
const KnownFault* FindKnownFault(const BrokenInvariant& broken);

}  // namespace app
