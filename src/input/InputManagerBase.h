// The input dispatcher: owns the input source of its scene object and hands every event the
// source sends to the registered listeners, lowest InputOrder first, until one handles it.
// Registry changes asked for by a listener during a broadcast take effect when it ends.
#pragma once

#include <map>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/core/GameObject.h"
#include "input/InputCore.h"
#include "input/InputInfo.h"

class InputManagerBase : public engine::Component {
public:
    engine::Handle<InputCore> inputCore;
    // At most one listener per order, walked in ascending order.
    std::map<InputOrder, TouchEventListener> touchEventListenerDictionary;
    // Screen split for two-player input, kept for owners that want it; the dispatcher never reads it.
    int divideMode = 0;

    // Registers under `order` unless a live listener holds that order already (then ignored).
    void AddEventListener(TouchEventListener Listener, InputOrder order);
    // Removes the first entry, in ascending order, equal to `Listener`.
    void RemoveEventListener(const TouchEventListener& Listener);
    // Removes whatever is registered under `order`.
    void RemoveEventListener(InputOrder order);
    // Empties the registry.
    void Reset();
    // Dispatch on or off (on from construction); while off, events are dropped.
    void SetEnable(bool value) { enable = value; }
    // The source's entry point: broadcasts when enabled.
    void OnInput(InputInfo info);
    // Offers the event to each listener in order; one that answers true ends the broadcast.
    void BroadcastInput(InputInfo info);

    // First frame: attaches the source for the device type, unless one was attached already.
    void Start() override;
    // Attaches InputMouse for a desktop device, InputTouch for any other, and initialises it.
    InputCore* AttachSourceFor(engine::DeviceType type);
    // Attaches a source of the given kind (InputTouch2Player, say) in place of the current one.
    template <class Source>
    Source* AttachSource() {
        Source* source = gameObject()->AddComponent<Source>();
        Adopt(source);
        return source;
    }

private:
    // Listener changes asked for during a broadcast wait until it ends, in the order asked.
    struct PendingChange {
        enum class Kind { Add, RemoveListener, RemoveOrder, Reset } kind;
        TouchEventListener listener;
        InputOrder order = InputOrder::game1;
    };
    void Adopt(InputCore* source);
    void Apply(const PendingChange& change);

    bool enable = true;
    int broadcastDepth = 0;
    std::vector<PendingChange> pending;
};
