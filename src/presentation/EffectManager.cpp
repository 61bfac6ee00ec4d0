#include "presentation/EffectManager.h"

#include <string>

#include "engine/core/Log.h"
#include "presentation/EffectPak.h"

using engine::GameObject;
using engine::Log;

const char* EffectManager::TypeName(EffectType type) {
    switch (type) {
        case EffectType::effect_Pak: return "effect_Pak";
        case EffectType::effect_Fusion: return "effect_Fusion";
        case EffectType::effect_Gold: return "effect_Gold";
        case EffectType::effect_Dia: return "effect_Dia";
        case EffectType::effect_OnFire: return "effect_OnFire";
        case EffectType::effect_Speed: return "effect_Speed";
        case EffectType::effect_Critical: return "effect_Critical";
    }
    return "unknown";
}

void EffectManager::Initialize() {
    // The controller applies saved data again after a cloud load; the pools it filled the first time
    // are still here, and a second set of clones would only sit idle.
    if (initialized) return;
    initialized = true;
    for (const EffectInfo& info : effectList) {
        // Entries of the same type share one pool, each adding its own kPreparedPerEntry clones.
        auto& pool = EffectDic[info.type];
        for (int i = 0; i < kPreparedPerEntry; ++i) {
            GameObject* go = MakeClone(info);
            go->SetActive(false);
            // The component is there without a check because both MakeClone and MakeStandIn make
            // sure of it.
            go->GetComponent<EffectPak>()->inPool = true;
            pool.emplace_back(go);
        }
    }
}

// A pool that runs dry grows: the extra clone joins it when it is returned. The object comes back
// active and still parented wherever the pool left it, so placing it is up to the caller.
GameObject* EffectManager::GetEffect(EffectType type) {
    GameObject* go = nullptr;
    auto& pool = EffectDic[type];
    while (!go && !pool.empty()) {
        // A clone destroyed along with something it was parented to reads as none: skip it.
        go = pool.front().get();
        pool.pop_front();
    }
    if (!go) {
        const EffectInfo* entry = nullptr;
        for (const EffectInfo& info : effectList)
            if (info.type == type && info.Effect) {
                entry = &info;
                break;
            }
        go = entry ? MakeClone(*entry) : MakeStandIn(type);
    }
    go->GetComponent<EffectPak>()->inPool = false;
    go->SetActive(true);
    return go;
}

void EffectManager::ReturnEffect(GameObject* effect) {
    if (!effect || !effect->IsAlive()) {
        Log::Warning("EffectManager: ReturnEffect of an effect that is gone");
        return;
    }
    EffectPak* pak = effect->GetComponent<EffectPak>();
    if (!pak) {
        Log::Error("EffectManager: '" + effect->name() + "' has no EffectPak and belongs to no pool; left as it is");
        return;
    }
    // Returned twice (an aura's owner and its own follow both hand it back): one pool entry only, or
    // the same object would be handed out to two callers.
    if (pak->inPool) return;
    pak->inPool = true;
    effect->SetActive(false);
    // An effect may have been attached to something else while in use. Bringing it back under the
    // manager keeps it from being destroyed along with that object while it waits.
    if (effect->transform()->parent() != transform()) effect->transform()->SetParent(transform());
    EffectDic[pak->type].emplace_back(effect);
}

int EffectManager::IdleCount(EffectType type) const {
    auto it = EffectDic.find(type);
    if (it == EffectDic.end()) return 0;
    int n = 0;
    // Handles of destroyed clones stay queued until GetEffect pops them, so the queue's size could
    // be larger than this count.
    for (const auto& h : it->second)
        if (h) ++n;
    return n;
}

GameObject* EffectManager::MakeClone(const EffectInfo& info) {
    if (!info.Effect) return MakeStandIn(info.type);
    GameObject* go = engine::Instantiate(info.Effect, transform());
    if (!go) return MakeStandIn(info.type);
    // Gives the clone exactly its template's name, whatever name instantiation left on it.
    go->SetName(info.Effect->name());
    EffectPak* pak = go->GetComponent<EffectPak>();
    if (!pak) {
        Log::Error("EffectManager: template '" + info.Effect->path() + "' has no EffectPak; one is added, its visual is the clone itself");
        pak = go->AddComponent<EffectPak>();
        pak->effect = go;
    }
    // The list entry's type overrides whatever the template carried, so that ReturnEffect files
    // the clone under the kind it was requested as.
    pak->type = info.type;
    return go;
}

GameObject* EffectManager::MakeStandIn(EffectType type) {
    const int kind = static_cast<int>(type);
    const bool known = kind >= 0 && kind < kEffectTypeCount;
    // A known kind is logged once, an unknown one on every call. The order of the test matters:
    // warnedMissing is indexed only after the range check, so a kind of -1 never reaches the
    // array.
    if (!known || !warnedMissing[kind]) {
        if (known) warnedMissing[kind] = true;
        Log::Error("EffectManager: effectList has no template for effect kind " + std::to_string(kind) + " (" + TypeName(type) +
                   "); an empty effect stands in");
    }
    GameObject* go = GameObject::Create("Effect_Missing_" + std::to_string(kind), transform());
    go->AddComponent<EffectPak>()->type = type;
    return go;
}
