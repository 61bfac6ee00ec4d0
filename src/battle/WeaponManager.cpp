/*
 * Lends shurikens out of one pool per template and keeps a list of those that are out. GetWeapon
 * takes a clone from its pool and lists it; ReleaseWeapon unlists it and returns it, and only a
 * listed object is let back in. Init has to run first, since a name without a pool yields no
 * shuriken. Pausing, resetting and the snapshot of flying shurikens all walk that same list.
 */
#include "battle/WeaponManager.h"

#include <algorithm>

#include "battle/Weapon.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

void WeaponManager::Init() {
    for (const auto& [level, row] : DataManager::instance()->NinjaList) {
        const engine::Template* templ = engine::Resources::Load(row.ShurikenPrefab);
        if (!templ) {
            engine::Log::Error("WeaponManager: ninja level " + std::to_string(level) + " names the shuriken '" +
                               row.ShurikenPrefab + "', which is not registered; that level throws nothing");
            continue;
        }
        const std::string& name = templ->name();
        // Besides levels that share a template, this covers a second Init: an existing pool stays,
        // with the clones it has out.
        if (weaponPool.count(name)) continue;
        auto pool = std::make_unique<ObjectPool>();
        pool->CreatePool(templ, kPoolSize);
        weaponPool.emplace(name, std::move(pool));
    }
}

ObjectPool* WeaponManager::PoolOf(const std::string& name) const {
    auto it = weaponPool.find(name);
    return it == weaponPool.end() ? nullptr : it->second.get();
}

bool WeaponManager::IsListed(const engine::GameObject* obj) const {
    // The handle of a destroyed object reads as null, so a null obj would match it; ReleaseWeapon
    // turns null away before asking.
    return std::any_of(weaponList.begin(), weaponList.end(), [obj](const auto& h) { return h.get() == obj; });
}

engine::GameObject* WeaponManager::GetWeapon(const std::string& name) {
    ObjectPool* pool = PoolOf(name);
    if (!pool) return nullptr;
    engine::GameObject* obj = pool->GetObject();
    if (!obj) return nullptr;
    AddWeaponList(obj);
    return obj;
}

void WeaponManager::ReleaseWeapon(engine::GameObject* obj) {
    if (!obj) return;
    // The pool is found by the object's own name, so a clone must keep its template's name or it
    // cannot be returned.
    ObjectPool* pool = PoolOf(obj->name());
    if (!pool) return;
    // A shuriken that meets two enemies in one physics step is released twice; pooling it twice
    // would hand the same object to two throws.
    if (!IsListed(obj)) return;
    RemoveWeaponList(obj);
    pool->Return(obj);
}

void WeaponManager::AddWeaponList(engine::GameObject* obj) { weaponList.emplace_back(obj); }

void WeaponManager::RemoveWeaponList(engine::GameObject* obj) {
    auto it = std::find_if(weaponList.begin(), weaponList.end(), [obj](const auto& h) { return h.get() == obj; });
    if (it != weaponList.end()) weaponList.erase(it);
}

void WeaponManager::SetGamePause(bool pause) {
    for (const auto& h : weaponList)
        if (engine::GameObject* go = h.get())
            if (Weapon* w = go->GetComponent<Weapon>()) w->SetPause(pause);
}

void WeaponManager::Reset() {
    while (!weaponList.empty()) {
        const size_t before = weaponList.size();
        // Releasing erases the entry from weaponList, so the loop takes the front afresh each time
        // instead of holding an iterator across the erase.
        ReleaseWeapon(weaponList.front().get());
        // A shuriken destroyed with its scene reads as none and no pool claims it: drop it here,
        // or the loop would never end.
        if (weaponList.size() == before) weaponList.erase(weaponList.begin());
    }
}

std::vector<WeaponManager::FlyingWeapon> WeaponManager::FlyingWeapons() const {
    std::vector<FlyingWeapon> out;
    out.reserve(weaponList.size());
    for (const auto& h : weaponList) {
        const engine::GameObject* go = h.get();
        // GetWeapon lists a shuriken while it is still hidden, so being listed does not yet mean
        // being on the field.
        if (!go || !go->activeInHierarchy()) continue;
        const Weapon* w = go->GetComponent<Weapon>();
        if (!w) continue;
        const engine::Vector3 p = go->transform()->position();
        out.push_back({p.x, p.y, w->GetDamage(), w->IsCritical()});
    }
    return out;
}
