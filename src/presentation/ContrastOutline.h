// The high-contrast outline behind a figure the player reads at a glance (a ninja's numeral, an
// enemy's HP bar): the outline object is shown exactly while the comfort setting is on.
#pragma once

#include <string>

#include "engine/core/GameObject.h"

class ContrastOutline : public engine::Component {
public:
    engine::Handle<engine::GameObject> outline;
    // Looked up among this object's children, then its siblings, while `outline` is none (the
    // handle of a template's prototype does not carry over to its clones).
    std::string outlineName;
    void LateUpdate() override;
};
