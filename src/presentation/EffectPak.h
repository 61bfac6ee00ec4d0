// The component on every pooled effect: plays its visual's animation (one of its clips at random),
// hands the object back to the effect pool when a one-shot is over, and can keep the effect on a
// moving target (a skill aura on a dragged ninja).
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "presentation/EffectManager.h"

class EffectPak : public engine::Component {
public:
    // How long a one-shot stays out before it goes back to its pool; every one-shot clip ends sooner.
    static constexpr float kOneShotSeconds = 3.0f;

    // Its LateUpdate has nothing to do until it follows a target.
    EffectPak() { SetLateUpdateIdle(true); }

    // ---- scene values (set by the template) ----
    // The visual part: the object whose Animation holds the effect's clips.
    engine::Handle<engine::GameObject> effect;
    EffectManager::EffectType type = EffectManager::EffectType::effect_Pak;

    // ---- state ----
    // Clip names found at the last play.
    std::vector<std::string> animList;
    // True while the effect sits idle in its pool (kept by EffectManager).
    bool inPool = false;

    // Plays one of the visual's clips at random; with destroyEnd the effect goes back to its pool 3 s later.
    void PlayAni(bool destroyEnd = true);
    // Back to the pool at once (ends an aura).
    void DestroyNow();
    // Moves the effect to a world position.
    void UpdatePosition(engine::Vector3 position);
    // Keeps the effect at target's position + offset after every frame's moves; the effect goes back
    // to its pool by itself when the target is destroyed.
    void Follow(engine::GameObject* target, engine::Vector3 offset = {});
    // Stops following; the effect stays where it is.
    void StopFollow();
    bool IsFollowing() const { return following; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Routine ReturnLater();
    engine::RoutineHandle returnRoutine;
    engine::Handle<engine::GameObject> followTarget;
    engine::Vector3 followOffset;
    bool following = false;
};
