/*
 * Gives each object an id and a handle slot when it is built, and retires the slot when it is
 * destroyed. Slots are reused through a free list. A generation bumped on release tells old
 * handles from new ones.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {
int nextInstanceId = 1;
}

Object::Object() : instanceId(nextInstanceId++) { slot = HandleTable::Acquire(this, generation); }

Object::~Object() {
    if (!destroyed) MarkDestroyed();
}

void Object::MarkDestroyed() {
    // A second release would put the slot on the free list twice and give it to two objects.
    if (destroyed) return;
    destroyed = true;
    pendingDestroy = false;
    HandleTable::Release(slot);
}

uint32_t HandleTable::Acquire(Object* obj, uint32_t& generation) {
    auto& slots = Slots();
    auto& freeList = FreeList();
    uint32_t slot;
    if (!freeList.empty()) {
        slot = freeList.back();
        freeList.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[slot].object = obj;
    generation = slots[slot].generation;
    return slot;
}

void HandleTable::Release(uint32_t slot) {
    auto& slots = Slots();
    if (slot >= slots.size()) return;
    slots[slot].object = nullptr;
    // A handle made at generation 1 stops matching here, and the slot's next object gets 2.
    ++slots[slot].generation;
    FreeList().push_back(slot);
}

std::string DemangleTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && full) ? full.get() : mangled;
    // Drop namespaces and template arguments: "engine::Foo<int>" reads as "Foo".
    if (auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
    // Must follow the cut at '<': in engine::Box<engine::Foo> the last :: lies inside the
    // argument.
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace engine
