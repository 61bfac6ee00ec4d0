// The shuriken pools, one per shuriken template the ninja table names (levels may share one), and
// the shurikens handed out and not yet released. A steady stream of throws clones nothing: a pool
// grows only while more than its ten first clones of one kind are out at once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "core/Singleton.h"
#include "engine/core/GameObject.h"

class WeaponManager : public Singleton<WeaponManager> {
public:
    static constexpr int kPoolSize = 10;

    // What the state document shows of one listed shuriken.
    struct FlyingWeapon {
        float x = 0, y = 0;
        float damage = 0;
        bool critical = false;
    };

    // ---- state ----
    // Keyed by template name, which every clone of the pool bears.
    std::map<std::string, std::unique_ptr<ObjectPool>> weaponPool;
    // Handed out and not yet released, in hand-out order.
    std::vector<engine::Handle<engine::GameObject>> weaponList;

    // Makes a pool of kPoolSize hidden clones for each shuriken template of the ninja table not pooled yet.
    void Init();
    // A hidden shuriken of the named template, listed; none when no pool has that name.
    engine::GameObject* GetWeapon(const std::string& name);
    // Unlists a listed shuriken and hands it back to its pool, which hides it; anything else is ignored.
    void ReleaseWeapon(engine::GameObject* obj);
    void AddWeaponList(engine::GameObject* obj);
    void RemoveWeaponList(engine::GameObject* obj);
    // Sets the pause of every listed shuriken.
    void SetGamePause(bool pause);
    // Releases every listed shuriken.
    void Reset();
    // The listed shurikens that are on the field, in hand-out order.
    std::vector<FlyingWeapon> FlyingWeapons() const;

private:
    ObjectPool* PoolOf(const std::string& name) const;
    bool IsListed(const engine::GameObject* obj) const;
};
