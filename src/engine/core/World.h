// Owner of every scene object: the lists the frame loop walks, deferred destruction,
// build scopes for templates and scenes, and object searches.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class World {
public:
    // Objects created inside a build scope (templates, scene builders) are awoken together when
    // the outermost scope closes, so that Awake sees the fields the builder set.
    class BuildScope {
    public:
        BuildScope() { World::BeginBuild(); }
        ~BuildScope() { World::EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };
    static void BeginBuild();
    static void EndBuild();
    static bool IsBuilding() { return buildDepth > 0; }

    // Root objects of every loaded scene, the kept ones included, in creation order.
    static const std::vector<GameObject*>& Roots() { return roots; }
    static int ObjectCount();
    static int ComponentCount() { return static_cast<int>(live.size()); }

    // Frame phases, called by the loop.
    static void StartAndUpdate();
    static void LateUpdateAll();
    static void FlushDestroyed();
    static void FreeGraveyard();
    static void BroadcastPause(bool paused);
    static void BroadcastQuit();
    static bool IsQuitting() { return quitting; }

    // Destroys everything, scenes and kept objects alike (tests and shutdown).
    static void Reset();

    // Calls fn for every component of type T on an active object, in creation order.
    template <class T, class Fn>
    static void ForEachActive(Fn&& fn) {
        const size_t n = live.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = live[i];
            if (!c->IsAlive() || !c->gameObject()->activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) fn(t);
        }
    }
    // First component of type T on an active object (hierarchy order).
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (GameObject* root : roots)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (GameObject* root : roots) root->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Template;
    friend class Resources;
    friend class SceneManager;

    static void AddRoot(GameObject* go);
    static void RemoveRoot(GameObject* go);
    static void RegisterComponent(Component* c, bool prototype);
    static void Awaken(Component* c);
    // The one rule for OnEnable and OnDisable: a component counts as enabled while it is alive,
    // awoken, enabled and on an active object, and neither it nor its object is being destroyed.
    static bool ShouldBeEnabled(const Component* c);
    // Calls OnEnable or OnDisable when the component's state no longer matches the rule. Every
    // path that may change one of its inputs ends here.
    static void RefreshEnabled(Component* c);
    // Puts the component on, or takes it off, each walk list it now belongs to. Every path that
    // changes started, onEnableCalled or updateIdle ends here.
    static void Relist(Component* c);
    static void SetListed(std::vector<Component*>& list, Component* c, bool& listed, bool want);
    // Calls fn for each entry of a walk list in registration order, up to the components
    // registered from `limit` on. A list changed by fn goes on after the entry just visited:
    // what joined behind it is visited too, what left is not.
    template <class Fn>
    static void WalkListed(std::vector<Component*>& list, uint64_t limit, Fn&& fn);
    // Takes the dead components of the freed graveyard out of `live`.
    static void ForgetDead(std::vector<Component*>& dead);

public:
    // Runs Awake (and OnEnable) now, even inside a build scope: a singleton made on first access
    // registers before its accessor returns.
    static void AwakenNow(Component* c) { Awaken(c); }

private:
    static void QueueDestroy(Object* obj);
    static void DestroyObjectNow(GameObject* go);
    static void DestroyComponentNow(Component* c);
    static void ActivationChanged(GameObject* top, bool nowActive);
    static void DestroyScene(int sceneIndex);

    static inline std::vector<GameObject*> roots;
    static inline std::vector<Component*> live;  // in registration order
    // The start walk's list, in registration order like `live`: enabled components not started
    // yet whose Start, Update or LateUpdate is more than the base one.
    static inline std::vector<Component*> startQueue;
    // The components whose Update (LateUpdate) is more than the base one, in registration order,
    // with a bit each that says whether the walk acts on it now: started, enabled and not idle.
    // Most are pooled objects waiting inactive, or idle, and cost the walk nothing; a switch is
    // one bit. Dead entries leave holes, closed up now and then between frames.
    static constexpr uint32_t kNotListed = UINT32_MAX;
    struct Ticking {
        std::vector<Component*> entries;
        std::vector<uint64_t> on;
        size_t holes;  // entries of dead components
        uint32_t Add(Component* c);
        void Set(uint32_t at, bool value);
        void Drop(uint32_t& at);
        // Calls fn for each entry switched on, in order, reading the switches as it goes.
        template <class Fn>
        void Walk(Fn&& fn);
        void Close(uint32_t Component::*at);
        void Clear();
    };
    static inline Ticking updating{{}, {}, 0};
    static inline Ticking lateUpdating{{}, {}, 0};
    static inline int walking = 0;  // tick walks under way
    static inline std::vector<Component*> dead;  // registered components destroyed this frame
    static inline uint64_t nextSerial = 0;
    // The walk in progress: its list, the index of the entry it visits next and the serial of
    // the one it visits now (entries up to it lie before `next`).
    struct Walk {
        std::vector<Component*>* list;
        size_t next;
        uint64_t visiting;
    };
    static inline Walk walk{nullptr, 0, 0};
    static inline std::vector<Component*> pendingAwake;
    static inline std::vector<Object*> destroyQueue;
    static inline std::vector<std::unique_ptr<GameObject>> graveObjects;
    static inline std::vector<std::unique_ptr<Component>> graveComponents;
    static inline int buildDepth = 0;
    static inline bool buildingPrototype = false;
    static inline bool quitting = false;
    static inline int activeScene = 0;
};

// Makes a component type's singleton behave like an engine lookup.
template <class T>
T* FindObjectOfType() {
    return World::FindObjectOfType<T>();
}

}  // namespace engine
