/*
 * Clones circulate between callers and a first-in, first-out idle list; the name copied from the
 * template at cloning later lets Return recognise them.
 */
#include "core/ObjectPool.h"

engine::GameObject* ObjectPool::MakeClone() {
    engine::GameObject* clone = engine::Instantiate(obj);
    if (clone) clone->SetName(obj->name());
    return clone;
}

void ObjectPool::CreatePool(const engine::Template* templ, int initCount) {
    obj = templ;
    if (!obj) {
        engine::Log::Error("ObjectPool.CreatePool: the template is none");
        return;
    }
    for (int i = 0; i < initCount; ++i) {
        engine::GameObject* clone = MakeClone();
        if (!clone) return;
        clone->SetActive(false);
        ObjectList.emplace_back(clone);
    }
}

engine::GameObject* ObjectPool::GetObject() {
    while (!ObjectList.empty()) {
        engine::GameObject* go = ObjectList.front().get();
        // Popped before the test, so a dead handle leaves the list too and the loop ends.
        ObjectList.pop_front();
        if (go) return go;
    }
    return obj ? MakeClone() : nullptr;
}

void ObjectPool::Return(engine::GameObject* go) {
    if (!go) return;
    // A clone renamed while in use fails this test and is destroyed.
    if (obj && go->name() == obj->name()) {
        go->SetActive(false);
        ObjectList.emplace_back(go);
    } else {
        engine::GameObject::Destroy(go);
    }
}

void ObjectPool::ClearAll() {
    for (auto& h : ObjectList)
        if (engine::GameObject* go = h.get()) engine::GameObject::Destroy(go);
    // Without this, IdleCount would still count the destroyed clones.
    ObjectList.clear();
}
