// Relay on a ninja's character: the attack clip's throw moment calls its operation "Attack",
// which runs the callback the ninja set (Ninja::Throw).
#pragma once

#include <functional>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"

class AnimAttack : public engine::Component, public engine::IAnimationEventReceiver {
public:
    // Name of the animation event the attack clip carries at its throw moment.
    static constexpr const char* kAttackEvent = "Attack";

    std::function<void()> callback;

    void SetCallback(std::function<void()> cb);
    // Runs the callback (nothing when none is set).
    void Attack();

    // Answers the clip's "Attack" event; other names are not ours.
    bool OnAnimationEvent(const std::string& name) override;
};
