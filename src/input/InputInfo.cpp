/*
 * Turns input events into log text, reads parameters by type, and calls, tests and compares touch
 * listeners. A parameter asked for a type it does not hold gives an empty optional, with no
 * conversion between types.
 */
#include "input/InputInfo.h"

#include <cstdio>

std::string InputEventName(InputEvent e) {
    switch (e) {
        case InputEvent::eTouch1Down: return "eTouch1Down";
        case InputEvent::eTouch1Up: return "eTouch1Up";
        case InputEvent::eTouch1Move: return "eTouch1Move";
        case InputEvent::eTouch2Down: return "eTouch2Down";
        case InputEvent::eTouch2Up: return "eTouch2Up";
        case InputEvent::eTouch2Move: return "eTouch2Move";
        case InputEvent::eTouchZoom: return "eTouchZoom";
        case InputEvent::eTouchDragSelect: return "eTouchDragSelect";
    }
    // A value without a case above still prints its number, as in "InputEvent(99)".
    return "InputEvent(" + std::to_string(static_cast<int32_t>(e)) + ")";
}

std::optional<engine::Vector2> InputParam::GetVector2() const {
    if (const auto* v = std::get_if<engine::Vector2>(&value)) return *v;
    return std::nullopt;
}

std::optional<float> InputParam::GetFloat() const {
    if (const auto* f = std::get_if<float>(&value)) return *f;
    return std::nullopt;
}

std::string InputParam::ToString() const {
    // %g gives at most about a dozen characters per float, so even two fit easily.
    char buf[64];
    if (const auto* v = std::get_if<engine::Vector2>(&value)) {
        std::snprintf(buf, sizeof buf, "(%g, %g)", v->x, v->y);
        return buf;
    }
    if (const auto* f = std::get_if<float>(&value)) {
        std::snprintf(buf, sizeof buf, "%g", *f);
        return buf;
    }
    return "none";
}

std::string InputInfo::ToString() const {
    return InputEventName(inputEvent) + " " + param1.ToString() + " " + param2.ToString();
}

bool TouchEventListener::operator()(const InputInfo& info) const {
    if (freeFunction) return freeFunction(info);
    // The free function wins over the slot; a listener with neither returns false.
    return slot && slot->Call(info);
}

bool TouchEventListener::IsLive() const {
    if (freeFunction) return true;
    return slot && slot->IsLive();
}

bool TouchEventListener::operator==(const TouchEventListener& o) const {
    // If just one side has a free function, the pointers differ and the slots are not consulted.
    if (freeFunction || o.freeFunction) return freeFunction == o.freeFunction;
    // Two empty listeners are equal; past this line both slots can be dereferenced.
    if (!slot || !o.slot) return !slot && !o.slot;
    return slot->Equals(*o.slot);
}
