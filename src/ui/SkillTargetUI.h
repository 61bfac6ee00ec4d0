// The marker over the focus skill's target: it follows the target every frame and stays where the
// target was last seen once the target is gone.
#pragma once

#include "engine/core/GameObject.h"

class SkillTargetUI : public engine::Component {
public:
    // The object followed, or none.
    engine::Handle<engine::GameObject> target;

    // Follows obj from now on (nullptr: stays put); jumps to it at once.
    void SetTarget(engine::GameObject* obj);
    // After every frame's moves: onto the target.
    void LateUpdate() override;
};
