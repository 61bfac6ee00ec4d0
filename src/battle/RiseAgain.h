// Rising again: the run that beat the boss of the highest level ends, the marks it earned are
// paid and a new run starts from a new game's field (save/ShadowMarks.h has the formulas). The
// rise goes the way a cloud load does: a backup of the progress first, then the field held still,
// the new run written in one transaction of the store, and the scene rebuilt from it.
#pragma once

#include <string>

namespace RiseAgain {

// The run has beaten the highest boss and the game is in play: the rise may be offered.
bool Available();
// Marks a rise would pay now.
int MarksOnOffer();
// Rises when Available(): false (logged, with the reason in `error`) when it is not, or when the
// backup before it cannot be written; nothing changes then.
bool Rise(std::string* error = nullptr);
// After a mark upgrade of the start levels was bought: the run gets them at once when its
// population or seed level is below them (saved first, then set, as an upgrade purchase does).
void ApplyStartLevels();

}  // namespace RiseAgain
