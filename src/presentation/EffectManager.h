// Pools of short visual effects (hit sparks, fusion flashes, reward bursts, skill auras): each kind's
// template is cloned five times up front and the clones are handed out and taken back, so a hit costs
// no clone. A burst larger than a pool clones more, and those clones stay in the pool afterwards.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Resources.h"

class EffectPak;

class EffectManager : public ComponentSingleton<EffectManager> {
public:
    enum class EffectType : int32_t {
        effect_Pak = 0,
        effect_Fusion = 1,
        effect_Gold = 2,
        effect_Dia = 3,
        effect_OnFire = 4,
        effect_Speed = 5,
        effect_Critical = 6,
    };
    static constexpr int kEffectTypeCount = 7;
    // Clones made per configured entry when the game starts.
    static constexpr int kPreparedPerEntry = 5;

    struct EffectInfo {
        EffectType type = EffectType::effect_Pak;
        const engine::Template* Effect = nullptr;
    };

    // ---- scene values (set by the scene builder) ----
    std::vector<EffectInfo> effectList;

    // ---- state ----
    // Idle clones per kind: handed out from the front, returned to the back.
    std::map<EffectType, std::deque<engine::Handle<engine::GameObject>>> EffectDic;

    // Clones every entry of effectList five times into the pool of its kind; later calls add nothing.
    void Initialize();
    // An active effect of the kind, from its pool or freshly cloned; never none.
    engine::GameObject* GetEffect(EffectType type);
    // Deactivates the effect and puts it at the back of its kind's pool.
    void ReturnEffect(engine::GameObject* effect);

    // Idle clones of the kind.
    int IdleCount(EffectType type) const;
    // Kind name as the callers spell it ("effect_Pak").
    static const char* TypeName(EffectType type);

private:
    engine::GameObject* MakeClone(const EffectInfo& info);
    engine::GameObject* MakeStandIn(EffectType type);
    bool initialized = false;
    bool warnedMissing[kEffectTypeCount] = {};
};
