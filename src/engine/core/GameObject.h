// Scene objects, their transforms and the components that give them behaviour.
//
// Component hooks are called in this order, always on the main thread:
//   Awake        once, when the component exists and its object is first active in the hierarchy
//                (for objects built by a template or a scene builder: after the whole tree is built)
//   OnEnable     after Awake, and each time the component or its object becomes active again
//   Start        once, before the component's first Update
//   Update       every frame while active and enabled
//   LateUpdate   every frame after Update and the due routines
//   OnTriggerEnter2D  after the physics step, when a trigger contact begins
//   OnDisable    when the component or its object stops being active, and before OnDestroy
//   OnDestroy    once, when destroyed (only if Awake ran)
//   OnApplicationPause(bool), OnApplicationQuit  when the app goes to the background, comes back or quits
#pragma once

#include <array>
#include <type_traits>
#include <typeinfo>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Component;
class Collider2D;
class Template;

class Transform {
public:
    explicit Transform(GameObject* of) : owner(of) {}

    GameObject* gameObject() const { return owner; }
    Transform* parent() const { return parentTransform; }
    // Re-parents; with worldPositionStays the world position is kept (rotation and scale stay local).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    // Child by name, or by a '/'-separated path of names below this transform.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* root();

    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(Vector3 p);
    Vector3 localEulerAngles() const { return localEuler; }
    void SetLocalEulerAngles(Vector3 e);
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const { return LocalToWorld().t; }
    void SetPosition(Vector3 worldPos);
    // Moves by a world-space offset.
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    // Sum of the z angles up the hierarchy (2D rotation of the object on screen).
    float WorldAngleZ() const;
    // Signed scale along the world axes (negative x when the subtree is mirrored).
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().Apply(local); }
    Vector3 InverseTransformPoint(Vector3 point) const { return LocalToWorld().Inverse().Apply(point); }
    const Affine& LocalToWorld() const;

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();

    GameObject* owner;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    Vector3 localPos;
    Vector3 localEuler;
    Vector3 localScl{1, 1, 1};
    mutable Affine localMatrix;  // localPos, localEuler and localScl as a matrix
    mutable Affine world;
    mutable bool linearDirty = true;  // localMatrix's rotation and scale part is out of date
    mutable bool dirty = true;        // world is out of date
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Runs the routine at once until its first wait; it ends with this component's object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Engine hooks, in the order documented at the top of this file.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    // While idle, the Update (LateUpdate) walk passes this component by: for a component whose
    // hook has nothing to do until its own state changes (a player with no clip playing), which
    // wakes it again.
    void SetUpdateIdle(bool idle);
    void SetLateUpdateIdle(bool idle);

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    GameObject* owner = nullptr;
    // Registration order among the world's components (0: a template's, never walked).
    uint64_t serial = 0;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool onEnableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool beingDestroyed = false;  // its destruction hooks are running
    // Its Start, Update or LateUpdate is the empty base one (known when it is added).
    bool noStart = false;
    bool noUpdate = false;
    bool noLateUpdate = false;
    bool updateIdle = false;
    bool lateUpdateIdle = false;
    // Places on the world's walk lists (see World::Relist).
    bool inStartQueue = false;
    uint32_t updateAt = UINT32_MAX;
    uint32_t lateAt = UINT32_MAX;
    int routineCount = 0;
    uint32_t firstRoutineSlot = UINT32_MAX;  // the scheduler's list of its routines
};

class GameObject : public Object {
public:
    // A new root object of the active scene (or a child of parent).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void SetName(std::string n) { objectName = std::move(n); }
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string t) { objectTag = std::move(t); }
    bool CompareTag(std::string_view t) const { return objectTag == t; }
    int layer() const { return objectLayer; }
    void SetLayer(int l) { objectLayer = l; }

    Transform* transform() { return &trans; }
    const Transform* transform() const { return &trans; }
    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool value);
    // Scene index the object belongs to; -1 once kept across scene loads.
    int scene() const { return sceneIndex; }
    // The template this object was cloned from, if any.
    const Template* sourceTemplate() const { return fromTemplate; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // A hook T neither declares nor inherits from a class between it and Component is the
        // empty base one: the frame walks need never visit T for it.
        raw->noStart = std::is_same_v<decltype(&T::Start), void (Component::*)()>;
        raw->noUpdate = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        raw->noLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // Frame code asks the same few objects for the same few types every frame: the last
        // answers are kept until a component joins or leaves.
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups)
            if (l.type == type && l.version == componentsVersion && (!l.component || l.component->IsAlive()))
                return static_cast<T*>(l.result);
        Component* found = nullptr;
        T* result = nullptr;
        for (auto& c : components)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = c.get();
                    result = t;
                    break;
                }
        Lookup& kept = lookups[nextLookup++ % lookups.size()];
        kept = {type, componentsVersion, found, result};
        return result;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first from this object; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !hierarchyActive) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : trans.Children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !hierarchyActive) return;
        for (auto& c : components)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : trans.Children())
            child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &trans; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // Changes whenever a component joins or leaves this object: what was found among its
    // components stays valid while it holds.
    uint32_t ComponentsVersion() const { return componentsVersion; }

    // First active object with this name anywhere in the loaded scenes.
    static GameObject* Find(std::string_view name);
    // '/'-separated path from the root ("Canvas/Gold").
    std::string Path() const;

    // Destroyed at the end of the frame.
    static void Destroy(Object* obj);
    // Destroyed now: hooks run and handles read as none before this returns.
    static void DestroyImmediate(Object* obj);
    // Survives scene loads (root objects only; a child is kept with its root).
    static void DontDestroyOnLoad(GameObject* obj);

private:
    friend class World;
    friend class Transform;
    friend class Template;
    friend class Resources;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    void UpdateHierarchyActive(bool parentActive);

    std::string objectName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool selfActive = true;
    bool hierarchyActive = true;
    uint32_t componentsVersion = 0;
    struct Lookup {
        const std::type_info* type = nullptr;
        uint32_t version = 0;
        Component* component = nullptr;  // the answer's component (none: there was none)
        void* result = nullptr;          // the answer as the type asked for
    };
    mutable std::array<Lookup, 4> lookups{};
    mutable uint8_t nextLookup = 0;
    int sceneIndex = 0;
    const Template* fromTemplate = nullptr;
    bool isPrototype = false;
    bool beingDestroyed = false;
    Transform trans{this};
    std::vector<std::unique_ptr<Component>> components;
};

// Asked by every frame walk for every component: kept inline.
inline bool Component::isActiveAndEnabled() const {
    return IsAlive() && isEnabled && owner && owner->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner ? owner->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace engine
