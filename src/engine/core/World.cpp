#include "engine/core/World.h"

#include <algorithm>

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
    live.push_back(c);
    const bool ticks = !c->noUpdate || !c->noLateUpdate;
    // Update waits for the started flag, so a ticking component passes through the start walk too.
    if (ticks || !c->noStart) starters.push_back(c);
    if (!c->noUpdate) updaters.push_back(c);
    if (!c->noLateUpdate) lateUpdaters.push_back(c);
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
    if (want)
        c->OnEnable();
    else
        c->OnDisable();
}

void World::StartAndUpdate() {
    // Components added during this phase get their Start and Update from the next frame on.
    const size_t starting = starters.size();
    for (size_t i = 0; i < starting; ++i) {
        Component* c = starters[i];
        if (!c->started && c->awoken && c->isActiveAndEnabled()) {
            c->started = true;
            c->Start();
        }
    }
    starters.erase(std::remove_if(starters.begin(), starters.begin() + static_cast<std::ptrdiff_t>(starting),
                                  [](Component* c) { return c->started || !c->IsAlive(); }),
                   starters.begin() + static_cast<std::ptrdiff_t>(starting));
    // A started component's onEnableCalled is its isActiveAndEnabled() outside its own hooks, read
    // without reaching its object: most of these lists are pooled objects waiting inactive.
    const size_t n = updaters.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters[i];
        if (c->started && c->onEnableCalled) c->Update();
    }
}

void World::LateUpdateAll() {
    const size_t n = lateUpdaters.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters[i];
        if (c->started && c->onEnableCalled) c->LateUpdate();
    }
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
    if (graveComponents.empty() && graveObjects.empty()) return;
    auto dead = [](Component* c) { return !c->IsAlive(); };
    live.erase(std::remove_if(live.begin(), live.end(), dead), live.end());
    starters.erase(std::remove_if(starters.begin(), starters.end(), dead), starters.end());
    updaters.erase(std::remove_if(updaters.begin(), updaters.end(), dead), updaters.end());
    lateUpdaters.erase(std::remove_if(lateUpdaters.begin(), lateUpdaters.end(), dead), lateUpdaters.end());
    graveComponents.clear();
    graveObjects.clear();
}

void World::ActivationChanged(GameObject* top, bool nowActive) {
    std::vector<GameObject*> subtree;
    CollectSubtree(top, subtree);
    for (GameObject* go : subtree) {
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
    starters.clear();
    updaters.clear();
    lateUpdaters.clear();
    buildDepth = 0;
    buildingPrototype = false;
    quitting = false;
    activeScene = 0;
}

}  // namespace engine
