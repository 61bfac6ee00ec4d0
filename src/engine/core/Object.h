// Base of everything that lives in the scene, and handles that read as none once
// their object is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <string>
#include <vector>

#include "engine/core/Check.h"

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique, increasing id of this object for the whole process.
    int GetInstanceID() const { return instanceId; }
    // False once destroyed (immediately or at the end of the frame of a Destroy).
    bool IsAlive() const { return !destroyed; }
    // True between Destroy and the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy; }

    uint32_t HandleSlot() const { return slot; }
    uint32_t HandleGeneration() const { return generation; }

protected:
    friend class World;
    // Bumps the generation so that every handle to this object reads as none from now on.
    void MarkDestroyed();
    bool destroyed = false;
    bool pendingDestroy = false;

private:
    int instanceId;
    uint32_t slot;
    uint32_t generation;
};

// The plain type name of T ("GameManager"), for objects named after their component.
std::string DemangleTypeName(const char* mangled);
template <class T>
std::string TypeName() {
    return DemangleTypeName(typeid(T).name());
}

// Slot table behind handles: a slot's generation changes when its object dies, so stale
// handles never resolve to a recycled object.
class HandleTable {
public:
    static uint32_t Acquire(Object* obj, uint32_t& generation);
    static void Release(uint32_t slot);
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        auto& s = Slots();
        if (slot >= s.size()) return nullptr;
        const Entry& e = s[slot];
        return e.generation == generation ? e.object : nullptr;
    }

private:
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Constant-initialised, so usable from any static initialiser and gone after all of them;
    // kept in the header so that every handle's resolve inlines.
    static std::vector<Entry>& Slots() { return slots; }
    static std::vector<uint32_t>& FreeList() { return freeList; }
    static inline std::vector<Entry> slots;
    static inline std::vector<uint32_t> freeList;
};

// A weak reference to a scene object or component: reads as none once it is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* obj) {
        if (obj && obj->IsAlive()) {
            slot = obj->HandleSlot();
            generation = obj->HandleGeneration();
            ptr = obj;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    T* get() const {
        if (!ptr) return nullptr;
        return HandleTable::Resolve(slot, generation) ? ptr : nullptr;
    }
    // Reaching through an empty or dead handle is a programmer error (test `if (handle)` first).
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    // True when both were made from the same object, alive or gone since, or both are empty.
    // (operator== sees every gone object as none.)
    bool RefersToSame(const Handle& o) const { return ptr == o.ptr && slot == o.slot && generation == o.generation; }
    void reset() { *this = Handle(); }

private:
    T* Checked() const {
        T* obj = get();
        SR_ASSERT(obj, "a handle to " + TypeName<T>() + " used while " + (ptr ? "its object is gone" : "empty"));
        return obj;
    }

    T* ptr = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

}  // namespace engine
