#include "engine/core/World.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace engine {

namespace {

void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->Children()) CollectSubtree(c->gameObject(), out);
}

}  // namespace

void World::BeginBuild() { ++buildDepth; }

void World::EndBuild() {
    if (buildDepth == 0) return;
    if (--buildDepth > 0) return;
    // This scope's batch only: an Awake that builds a clone opens and closes a scope of its own,
    // which must wake that clone and nothing queued after the component being woken here.
    std::vector<Component*> batch;
    batch.swap(pendingAwake);
    for (Component* c : batch)
        if (c->IsAlive() && c->gameObject()->activeInHierarchy()) Awaken(c);
}

int World::ObjectCount() {
    int n = 0;
    std::vector<GameObject*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        ++n;
        for (Transform* c : go->transform()->Children()) stack.push_back(c->gameObject());
    }
    return n;
}

void World::AddRoot(GameObject* go) { roots.push_back(go); }

void World::RemoveRoot(GameObject* go) {
    auto it = std::find(roots.begin(), roots.end(), go);
    if (it != roots.end()) roots.erase(it);
}

void World::RegisterComponent(Component* c, bool prototype) {
    if (prototype) return;
    c->serial = ++nextSerial;
    live.push_back(c);
    if (!c->noUpdate) c->updateAt = updating.Add(c);
    if (!c->noLateUpdate) c->lateAt = lateUpdating.Add(c);
}

uint32_t World::Ticking::Add(Component* c) {
    if (entries.size() == on.size() * 64) on.push_back(0);
    entries.push_back(c);
    return static_cast<uint32_t>(entries.size() - 1);
}

void World::Ticking::Set(uint32_t at, bool value) {
    if (at == kNotListed) return;
    const uint64_t bit = uint64_t{1} << (at % 64);
    if (value)
        on[at / 64] |= bit;
    else
        on[at / 64] &= ~bit;
}

void World::Ticking::Drop(uint32_t& at) {
    if (at == kNotListed) return;
    Set(at, false);
    entries[at] = nullptr;
    at = kNotListed;
    ++holes;
}

template <class Fn>
void World::Ticking::Walk(Fn&& fn) {
    for (size_t w = 0; w < on.size(); ++w) {
        uint64_t bits = on[w];
        while (bits) {
            const unsigned j = static_cast<unsigned>(std::countr_zero(bits));
            fn(entries[w * 64 + j]);
            // The hook may have switched any entry: the rest of this word is read again.
            bits = j == 63 ? 0 : on[w] & (~uint64_t{0} << (j + 1));
        }
    }
}

void World::Ticking::Close(uint32_t Component::*at) {
    size_t write = 0;
    std::vector<uint64_t> packed((entries.size() - holes + 63) / 64, 0);
    for (size_t read = 0; read < entries.size(); ++read) {
        Component* c = entries[read];
        if (!c) continue;
        if (on[read / 64] >> (read % 64) & 1) packed[write / 64] |= uint64_t{1} << (write % 64);
        entries[write] = c;
        c->*at = static_cast<uint32_t>(write);
        ++write;
    }
    entries.resize(write);
    on.swap(packed);
    holes = 0;
}

void World::Ticking::Clear() {
    for (Component* c : entries)
        if (c) c->updateAt = c->lateAt = kNotListed;
    entries.clear();
    on.clear();
    holes = 0;
}

void World::Relist(Component* c) {
    if (c->serial == 0) return;
    const bool on = c->onEnableCalled && c->IsAlive();
    // Update waits for the started flag, so a ticking component passes through the start walk too.
    const bool ticks = !c->noUpdate || !c->noLateUpdate;
    SetListed(startQueue, c, c->inStartQueue, on && !c->started && (ticks || !c->noStart));
    updating.Set(c->updateAt, on && c->started && !c->updateIdle);
    lateUpdating.Set(c->lateAt, on && c->started && !c->lateUpdateIdle);
}

void World::SetListed(std::vector<Component*>& list, Component* c, bool& listed, bool want) {
    if (listed == want) return;
    listed = want;
    // Most joins are the newest component: the end of the list is its place.
    auto at = want && (list.empty() || list.back()->serial < c->serial)
                  ? list.end()
                  : std::lower_bound(list.begin(), list.end(), c->serial,
                                     [](const Component* e, uint64_t s) { return e->serial < s; });
    if (want) {
        list.insert(at, c);
    } else {
        if (at == list.end() || *at != c) return;
        list.erase(at);
    }
    // The walk over this list goes on after the component it visits now (which may have left).
    if (walk.list == &list && c->serial <= walk.visiting) {
        if (want)
            ++walk.next;
        else
            --walk.next;
    }
}

template <class Fn>
void World::WalkListed(std::vector<Component*>& list, uint64_t limit, Fn&& fn) {
    const Walk outer = walk;
    walk = {&list, 0, 0};
    while (walk.next < list.size()) {
        Component* c = list[walk.next];
        if (c->serial >= limit) break;
        walk.visiting = c->serial;
        ++walk.next;
        fn(c);
    }
    walk = outer;
}

void World::Awaken(Component* c) {
    if (c->awoken || !c->IsAlive()) return;
    c->awoken = true;
    c->Awake();
    RefreshEnabled(c);
}

bool World::ShouldBeEnabled(const Component* c) {
    const GameObject* go = c->gameObject();
    return c->IsAlive() && c->awoken && c->isEnabled && !c->beingDestroyed && go && go->hierarchyActive &&
           !go->beingDestroyed;
}

void World::RefreshEnabled(Component* c) {
    const bool want = ShouldBeEnabled(c);
    if (want == c->onEnableCalled) return;
    // The flag changes before the hook: a hook that changes the state again re-enters here and
    // finds the component as it now is.
    c->onEnableCalled = want;
    Relist(c);
    if (want)
        c->OnEnable();
    else
        c->OnDisable();
}

void World::StartAndUpdate() {
    // Components added during this phase get their Start and Update from the next frame on.
    const uint64_t limit = nextSerial + 1;
    WalkListed(startQueue, limit, [](Component* c) {
        if (c->started || !c->awoken || !c->isActiveAndEnabled()) return;
        c->started = true;
        Relist(c);
        c->Start();
    });
    // A started component's onEnableCalled is its isActiveAndEnabled() outside its own hooks.
    ++walking;
    updating.Walk([](Component* c) { c->Update(); });
    --walking;
}

void World::LateUpdateAll() {
    ++walking;
    lateUpdating.Walk([](Component* c) { c->LateUpdate(); });
    --walking;
}

void World::QueueDestroy(Object* obj) {
    obj->pendingDestroy = true;
    destroyQueue.push_back(obj);
}

void World::FlushDestroyed() {
    // OnDestroy may queue more destruction: keep going until the queue stays empty.
    while (!destroyQueue.empty()) {
        std::vector<Object*> batch;
        batch.swap(destroyQueue);
        for (Object* obj : batch)
            if (obj->IsAlive()) GameObject::DestroyImmediate(obj);
    }
}

void World::FreeGraveyard() {
    // Nothing died this frame: the lists hold no dead entry.
    if (graveComponents.empty() && graveObjects.empty() && dead.empty()) return;
    ForgetDead(dead);
    dead.clear();
    graveComponents.clear();
    graveObjects.clear();
}

void World::ForgetDead(std::vector<Component*>& gone) {
    if (gone.empty()) return;
    std::sort(gone.begin(), gone.end(), [](const Component* a, const Component* b) { return a->serial < b->serial; });
    // `live` is in registration order too: each dead entry is found by its serial, and the list
    // closes up in one pass without reaching the thousands of components that live on.
    std::vector<size_t> at;
    at.reserve(gone.size());
    for (Component* c : gone) {
        SetListed(startQueue, c, c->inStartQueue, false);
        updating.Drop(c->updateAt);
        lateUpdating.Drop(c->lateAt);
        auto it = std::lower_bound(live.begin(), live.end(), c->serial,
                                   [](const Component* e, uint64_t s) { return e->serial < s; });
        if (it != live.end() && *it == c && (at.empty() || at.back() != static_cast<size_t>(it - live.begin())))
            at.push_back(static_cast<size_t>(it - live.begin()));
    }
    // The tick lists close up once a quarter of them are holes, never under a walk.
    if (walking == 0) {
        if (updating.holes * 4 > updating.entries.size()) updating.Close(&Component::updateAt);
        if (lateUpdating.holes * 4 > lateUpdating.entries.size()) lateUpdating.Close(&Component::lateAt);
    }
    if (at.empty()) return;
    size_t write = at.front(), skip = 0;
    for (size_t read = at.front(); read < live.size(); ++read) {
        if (skip < at.size() && at[skip] == read) {
            ++skip;
            continue;
        }
        live[write++] = live[read];
    }
    live.resize(write);
}

void World::ActivationChanged(GameObject* top, bool nowActive) {
    // Pooled objects come and go many times a frame: their subtrees are collected on one kept
    // stack, each change (hooks may start more) on the part above where it began.
    static std::vector<GameObject*> subtrees;
    const size_t base = subtrees.size();
    CollectSubtree(top, subtrees);
    const size_t end = subtrees.size();
    for (size_t k = base; k < end; ++k) {
        GameObject* go = subtrees[k];
        if (go->isPrototype) continue;
        // Hooks may add or destroy components, or change the object's state again: walk by index
        // and act only on what holds now. A walk started by the change back covers the rest.
        for (size_t i = 0; i < go->components.size(); ++i) {
            if (!go->IsAlive() || go->hierarchyActive != nowActive) break;
            Component* c = go->components[i].get();
            if (!c->IsAlive()) continue;
            if (nowActive && !c->awoken) {
                if (IsBuilding())
                    pendingAwake.push_back(c);
                else
                    Awaken(c);
                continue;
            }
            if (!nowActive) RoutineScheduler::StopAllOwnedBy(c);
            RefreshEnabled(c);
        }
    }
    subtrees.resize(base);
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    // A hook of this destruction, or of its object's, asking again finds it already going; the
    // object's walks would also lose their place if its list shrank under them.
    if (!c->IsAlive() || c->beingDestroyed || go->beingDestroyed) return;
    RoutineScheduler::StopAllOwnedBy(c);
    c->beingDestroyed = true;
    RefreshEnabled(c);
    if (c->awoken) c->OnDestroy();
    c->MarkDestroyed();
    if (c->serial) dead.push_back(c);
    auto& list = go->components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            graveComponents.push_back(std::move(*it));
            list.erase(it);
            ++go->componentsVersion;
            break;
        }
}

void World::DestroyObjectNow(GameObject* go) {
    if (!go->IsAlive() || go->beingDestroyed) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    // Mark first so that a hook which destroys this object again finds it already going, and so
    // that no component of the subtree counts as enabled from here on.
    for (GameObject* g : subtree) g->beingDestroyed = true;
    // Hooks may add components to an object of the subtree: walk by index.
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components.size(); ++i) {
            Component* c = g->components[i].get();
            if (!c->IsAlive()) continue;
            RoutineScheduler::StopAllOwnedBy(c);
            RefreshEnabled(c);
        }
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components.size(); ++i) {
            Component* c = g->components[i].get();
            if (c->IsAlive() && c->awoken) c->OnDestroy();
        }
    for (GameObject* g : subtree) {
        for (size_t i = 0; i < g->components.size(); ++i) {
            Component* c = g->components[i].get();
            RoutineScheduler::StopAllOwnedBy(c);  // a hook may have started one
            if (c->serial && c->IsAlive()) dead.push_back(c);
            c->MarkDestroyed();
        }
        g->MarkDestroyed();
    }
    // Detach the subtree root; its memory is freed with the graveyard at the end of the frame.
    if (Transform* parent = go->trans.parentTransform) {
        auto& list = parent->children;
        list.erase(std::find(list.begin(), list.end(), &go->trans));
        go->trans.parentTransform = nullptr;
    } else {
        RemoveRoot(go);
    }
    graveObjects.emplace_back(go);
}

void World::BroadcastPause(bool paused) {
    const size_t n = live.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live[i];
        if (c->awoken && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

void World::BroadcastQuit() {
    const size_t n = live.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live[i];
        if (c->IsAlive() && c->awoken) c->OnApplicationQuit();
    }
    quitting = true;
}

void World::DestroyScene(int sceneIndex) {
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots)
        if (r->sceneIndex == sceneIndex || (sceneIndex == -2 && r->sceneIndex != -1)) doomed.push_back(r);
    for (GameObject* r : doomed) DestroyObjectNow(r);
}

void World::Reset() {
    RoutineScheduler::Clear();
    std::vector<GameObject*> all(roots.begin(), roots.end());
    for (GameObject* r : all) DestroyObjectNow(r);
    destroyQueue.clear();
    pendingAwake.clear();
    FreeGraveyard();
    live.clear();
    dead.clear();
    for (Component* c : startQueue) c->inStartQueue = false;
    startQueue.clear();
    updating.Clear();
    lateUpdating.Clear();
    buildDepth = 0;
    buildingPrototype = false;
    quitting = false;
    activeScene = 0;
}

}  // namespace engine
