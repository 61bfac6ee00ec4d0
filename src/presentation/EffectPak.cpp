#include "presentation/EffectPak.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "presentation/ComfortSettings.h"

using engine::GameObject;

void EffectPak::PlayAni(bool destroyEnd) {
    animList.clear();
    GameObject* visual = effect.get();
    if (auto* anim = visual ? visual->GetComponent<engine::Animation>() : nullptr) {
        animList = anim->ClipNames();
        // Reduced motion: the flourish plays at double speed and the effect goes in half the time.
        anim->speed = ComfortSettings::ReducedMotion() ? 2.0f : 1.0f;
        if (!animList.empty()) anim->Play(animList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(animList.size())))]);
    }
    // A replay restarts the count: the effect is out for 3 s from its latest start.
    StopRoutine(returnRoutine);
    if (destroyEnd) returnRoutine = StartRoutine(ReturnLater());
}

engine::Routine EffectPak::ReturnLater() {
    co_await engine::WaitSeconds(ComfortSettings::ReducedMotion() ? kOneShotSeconds / 2 : kOneShotSeconds);
    DestroyNow();
}

void EffectPak::DestroyNow() {
    if (EffectManager::IsInstance())
        EffectManager::instance()->ReturnEffect(gameObject());
    else
        gameObject()->SetActive(false);  // the pools went with their manager: nothing to go back to
}

void EffectPak::UpdatePosition(engine::Vector3 position) { transform()->SetPosition(position); }

void EffectPak::Follow(GameObject* target, engine::Vector3 offset) {
    if (!target || !target->IsAlive()) {
        engine::Log::Warning("EffectPak on '" + gameObject()->name() + "': Follow of a target that is gone");
        return;
    }
    followTarget = target;
    followOffset = offset;
    following = true;
    SetLateUpdateIdle(false);
    UpdatePosition(target->transform()->position() + offset);
}

void EffectPak::StopFollow() {
    following = false;
    followTarget.reset();
    // Only a follow has anything to do after the frame's moves.
    SetLateUpdateIdle(true);
}

void EffectPak::LateUpdate() {
    if (!following) return;
    if (GameObject* target = followTarget.get()) {
        UpdatePosition(target->transform()->position() + followOffset);
        return;
    }
    // The target was destroyed without handing its aura back: an aura on nothing must not linger.
    StopFollow();
    DestroyNow();
}

void EffectPak::OnDisable() {
    // A pooled effect comes back out for someone else: it must not chase the last owner's target.
    StopFollow();
}
