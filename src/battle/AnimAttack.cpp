/*
 * Turns one named animation event into a callback, counting it handled even when none is set.
 */
#include "battle/AnimAttack.h"

void AnimAttack::SetCallback(std::function<void()> cb) { callback = std::move(cb); }

void AnimAttack::Attack() {
    if (callback) callback();
}

bool AnimAttack::OnAnimationEvent(const std::string& name) {
    if (name != kAttackEvent) return false;
    Attack();
    return true;
}
