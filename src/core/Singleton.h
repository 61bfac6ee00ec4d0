// Singleton bases of the game's managers.
//
//   Singleton<T>           a plain object made on first access, kept for the process
//   ComponentSingleton<T>  a scene component, found in the scene or made on first access
//   Immortal<T>            a component that survives scene changes
//
// The start-up scene has its own copies with separate state (InitLoadingSingleton). Every base
// keeps its state per T (and per copy), and every T used so far is known to ResetAllSingletons,
// which takes the game back to a fresh process state (a restart, and every test's start).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace detail {

// Every plain singleton type used so far: how to drop its instance.
std::vector<void (*)()>& PlainSingletonResetters();

struct MainSingletons {};
struct InitLoadingSingletons {};
struct ImmortalFamily {};

template <class T, class Family>
class PlainSingleton {
public:
    // The one T, made on first access.
    static T* instance() {
        (void)known;
        if (m_instance) return m_instance;
        std::lock_guard<std::mutex> lock(_syncobj());
        if (!m_instance) m_instance = new T();
        return m_instance;
    }
    // Drops the instance so the next access makes a fresh one (ResetAllSingletons, tests).
    static void ResetInstanceForTests() {
        std::lock_guard<std::mutex> lock(_syncobj());
        delete m_instance;
        m_instance = nullptr;
    }

protected:
    PlainSingleton() = default;
    static std::mutex& _syncobj() {
        static std::mutex lock;
        return lock;
    }
    static inline T* m_instance = nullptr;

private:
    static inline const bool known = (PlainSingletonResetters().push_back(&ResetInstanceForTests), true);
};

// Every component singleton and immortal type used so far: how to clear its registration.
std::vector<void (*)()>& SceneSingletonResetters();

// Static registration shared by the component bases: state per T and per family of bases.
template <class T, class Family>
struct Registration {
    static inline engine::Handle<T> m_Instance;
    static inline bool canCreate = true;
    static void ResetForTests() {
        canCreate = true;
        m_Instance.reset();
    }
    static inline const bool knownToTests = (SceneSingletonResetters().push_back(&ResetForTests), true);

    // Registered instance, else an active one found in the scene, else a new object named after T.
    // Frame code asks for its managers many times a frame: the registered answer is inline.
    static T* Lookup(const char* errorPrefix) {
        if (T* t = m_Instance.get()) return t;
        return LookupUnregistered(errorPrefix);
    }
    [[gnu::noinline]] static T* LookupUnregistered(const char* errorPrefix) {
        (void)knownToTests;
        if (T* t = m_Instance.get()) return t;
        if (T* found = engine::World::FindObjectOfType<T>()) {
            m_Instance = found;
            return found;
        }
        if (canCreate) {
            engine::GameObject* go = engine::GameObject::Create(engine::TypeName<T>());
            T* made = go->AddComponent<T>();
            engine::World::AwakenNow(made);  // its creation handler registers it before we return
            m_Instance = made;
        }
        if (T* t = m_Instance.get()) return t;
        // Only reached after the quit: code that still asks for a manager then has a fault.
        SR_ASSERT(false, errorPrefix + engine::TypeName<T>());
        return nullptr;
    }
    // True when c became the instance; a second copy has its whole object destroyed at once.
    static bool Register(T* c) {
        (void)knownToTests;
        T* current = m_Instance.get();
        if (!current) {
            m_Instance = c;
            return true;
        }
        if (current != c) engine::GameObject::DestroyImmediate(c->gameObject());
        return false;
    }
};

// Instance id and the cached references taken at registration.
class SingletonComponent : public engine::Component {
public:
    int InstanceID = 0;
    engine::GameObject* cachedGameObject() const { return m_gameObject; }
    void SetCachedGameObject(engine::GameObject* go) { m_gameObject = go; }
    engine::Transform* cachedTransform() const { return m_transform; }
    void SetCachedTransform(engine::Transform* t) { m_transform = t; }

protected:
    void CacheSelf() {
        m_gameObject = gameObject();
        m_transform = transform();
        InstanceID = GetInstanceID();
    }

private:
    engine::GameObject* m_gameObject = nullptr;
    engine::Transform* m_transform = nullptr;
};

template <class T, class Family>
class SceneSingleton : public SingletonComponent {
    using Reg = Registration<T, Family>;

public:
    // The registered T: searched in the scene, or made, when none is registered.
    static T* instance() { return Reg::Lookup("ComponentSingleton Instance Init ERROR - "); }
    // True while an instance is registered; never searches or creates.
    static bool IsInstance() { return static_cast<bool>(Reg::m_Instance); }

    // Creation handler: registers this component.
    void Awake() override { Init(); }
    // Registration; a second copy destroys its whole object at once.
    virtual void Init() { RegisterSelf(); }
    // Destroy handler.
    void OnDestroy() override {
        if (Reg::m_Instance.get() == this) Reg::m_Instance.reset();
    }
    // Quit handler: no more instances from now on.
    void OnApplicationQuit() override {
        Reg::canCreate = false;
        Reg::m_Instance.reset();
    }
    // Tests only: a fresh process state (creation allowed, nothing registered).
    static void ResetForTests() { Reg::ResetForTests(); }

protected:
    // The registered instance, for subclasses (reads as none once its object is gone).
    static T* registeredInstance() { return Reg::m_Instance.get(); }
    // Registers this component; false for a second copy, whose whole object is already gone:
    // a creation handler that does more must stop right there and touch nothing of itself.
    bool RegisterSelf() {
        if (!Reg::Register(static_cast<T*>(this))) return false;
        CacheSelf();
        return true;
    }
    // For singletons that register late (on first access): a copy made while another instance is
    // registered destroys its whole object at once and reports true; its handler must stop.
    bool DiscardIfSecondCopy() {
        T* current = Reg::m_Instance.get();
        if (!current || current == this) return false;
        engine::GameObject::DestroyImmediate(gameObject());
        return true;
    }
};

}  // namespace detail

// Every component singleton and immortal back to a fresh process state (plain ones untouched).
void ResetAllSceneSingletonsForTests();
// Every singleton of every base and family back to a fresh process state: the plain instances are
// deleted (their pools with them), the registrations cleared and creation allowed again. Call it
// once the scene objects are gone (after the engine's shutdown), so nothing still reaches them.
void ResetAllSingletons();

template <class T>
class Singleton : public detail::PlainSingleton<T, detail::MainSingletons> {};

template <class T>
class ComponentSingleton : public detail::SceneSingleton<T, detail::MainSingletons> {};

// A component that registers once and survives scene changes (the table reader).
template <class T>
class Immortal : public detail::SingletonComponent {
    using Reg = detail::Registration<T, detail::ImmortalFamily>;

public:
    static T* instance() { return Reg::Lookup("Immortal Instance Init ERROR - "); }

    void Awake() override { Init(); }
    void Init() {
        if (!Reg::Register(static_cast<T*>(this))) return;
        CacheSelf();
        if (!transform()->parent()) engine::GameObject::DontDestroyOnLoad(gameObject());
        OnInit();
    }
    // Called once after registration.
    virtual void OnInit() {}
    // Quit handler: no more instances, but the registration stays.
    void OnApplicationQuit() override { Reg::canCreate = false; }
    static void ResetForTests() { Reg::ResetForTests(); }
};

// Copies for the start-up scene, with state of their own.
namespace InitLoadingSingleton {

template <class T>
class Singleton : public detail::PlainSingleton<T, detail::InitLoadingSingletons> {};

template <class T>
class ComponentSingleton : public detail::SceneSingleton<T, detail::InitLoadingSingletons> {
public:
    // True while an instance is registered.
    static bool CheckInstance() { return detail::SceneSingleton<T, detail::InitLoadingSingletons>::IsInstance(); }
};

}  // namespace InitLoadingSingleton
