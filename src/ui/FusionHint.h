// The line that teaches fusion: from the first hatch until the first fusion it says, above the
// field, to drag a ninja onto one of the same level. A component on the line's own object's
// parent (UIManager::FusionHintLine is the line); it hides while a popup is up and while the boss
// banner shows in its place.
#pragma once

#include "engine/core/GameObject.h"

class FusionHint : public engine::Component {
public:
    // ---- scene object (set by the scene builder) ----
    engine::Handle<engine::GameObject> Line;

    // Every frame: the line on show exactly while ShouldShow holds.
    void Update() override;
    // Play runs, no popup is up, no boss banner shows, a hatched ninja stands on the field and no
    // fusion was ever made.
    static bool ShouldShow();
};
