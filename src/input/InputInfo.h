// The input event record that sources send and listeners receive, its kinds and the listener
// priorities, and the two callable types of the dispatch: listeners and the source's callback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

enum class InputEvent : int32_t {
    eTouch1Down = 0,
    eTouch1Up = 1,
    eTouch1Move = 2,
    eTouch2Down = 3,
    eTouch2Up = 4,
    eTouch2Move = 5,
    eTouchZoom = 6,
    eTouchDragSelect = 7,  // no source sends it
};

// Listener priorities: a lower value is served first.
enum class InputOrder : int32_t {
    game1 = 0,
    game2 = 1,
};

// "eTouch1Down" and so on; "InputEvent(n)" for a value outside the enumeration.
std::string InputEventName(InputEvent e);

// A parameter of an event: none, a 2D vector or a float.
class InputParam {
public:
    InputParam() = default;
    InputParam(engine::Vector2 v) : value(v) {}
    InputParam(float f) : value(f) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(value); }
    bool IsVector2() const { return std::holds_alternative<engine::Vector2>(value); }
    bool IsFloat() const { return std::holds_alternative<float>(value); }
    // The vector, or nullopt when the parameter holds something else.
    std::optional<engine::Vector2> GetVector2() const;
    // The float, or nullopt when the parameter holds something else.
    std::optional<float> GetFloat() const;
    // "none", "(x, y)" or the float, for log lines and test messages.
    std::string ToString() const;
    bool operator==(const InputParam&) const = default;

private:
    std::variant<std::monostate, engine::Vector2, float> value;
};

// Pointer events carry the screen position (pixels, origin bottom-left) in param1 and the
// movement since the source's previous report in param2 where the source has one;
// eTouchZoom carries the amount in param1.
struct InputInfo {
    InputEvent inputEvent = InputEvent::eTouch1Down;
    InputParam param1;
    InputParam param2;

    std::string ToString() const;
    bool operator==(const InputInfo&) const = default;
};

// Where a source sends its events.
using OnInputDeligate = std::function<void(InputInfo)>;

// A listener: returns true when it handled the event, which ends the broadcast. Two listeners are
// equal when they call the same operation on the same object (or the same free function), so
// the value that registered a listener also removes it.
class TouchEventListener {
public:
    TouchEventListener() = default;
    // A free function.
    TouchEventListener(bool (*function)(InputInfo)) : freeFunction(function) {}
    // A virtual operation is called through the object's own override. A target that is a scene
    // object or component is held by handle: once it is destroyed the listener reads as gone.
    template <class T>
    TouchEventListener(std::type_identity_t<T>* target, bool (T::*operation)(InputInfo));

    // The listener's answer; false when it is empty or its target is gone.
    bool operator()(const InputInfo& info) const;
    // False for an empty listener and for one whose scene object is gone.
    bool IsLive() const;
    bool IsEmpty() const { return !freeFunction && !slot; }
    bool operator==(const TouchEventListener& o) const;

private:
    // One operation on one object, kept with its own types: the member pointer is called and
    // compared as the language defines it, never copied as bytes.
    class Slot {
    public:
        virtual ~Slot() = default;
        virtual bool Call(const InputInfo& info) const = 0;
        virtual bool IsLive() const = 0;
        virtual bool Equals(const Slot& other) const = 0;
    };
    template <class T>
    class MemberSlot;

    bool (*freeFunction)(InputInfo) = nullptr;
    std::shared_ptr<const Slot> slot;  // shared by copies; never changed once made
};

template <class T>
class TouchEventListener::MemberSlot final : public Slot {
public:
    MemberSlot(T* target, bool (T::*operation)(InputInfo)) : address(target), operation(operation) {
        if constexpr (kTracked) handle = target;
    }

    bool Call(const InputInfo& info) const override {
        T* t = Target();
        return t ? (t->*operation)(info) : false;
    }
    bool IsLive() const override { return Target() != nullptr; }
    bool Equals(const Slot& other) const override {
        const auto* o = dynamic_cast<const MemberSlot*>(&other);
        if (!o || o->operation != operation || o->address != address) return false;
        // A stale listener whose object died must not match a new object at the same address.
        if constexpr (kTracked) return handle.RefersToSame(o->handle);
        return true;
    }

private:
    static constexpr bool kTracked = std::is_base_of_v<engine::Object, T>;
    T* Target() const {
        if constexpr (kTracked) return handle.get();
        return address;
    }

    // A scene object or component is reached only through its handle; any other target must
    // outlive its registration.
    T* address;
    struct NoHandle {};
    [[no_unique_address]] std::conditional_t<kTracked, engine::Handle<T>, NoHandle> handle;
    bool (T::*operation)(InputInfo);
};

template <class T>
TouchEventListener::TouchEventListener(std::type_identity_t<T>* t, bool (T::*op)(InputInfo)) {
    if (!t || !op) return;  // stays empty; AddEventListener reports it
    slot = std::make_shared<const MemberSlot<T>>(t, op);
}
