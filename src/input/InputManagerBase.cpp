#include "input/InputManagerBase.h"

#include <string>

#include "engine/core/Log.h"
#include "input/InputMouse.h"
#include "input/InputTouch.h"

namespace {

std::string OrderText(InputOrder order) { return std::to_string(static_cast<int32_t>(order)); }

}  // namespace

void InputManagerBase::AddEventListener(TouchEventListener Listener, InputOrder order) {
    if (Listener.IsEmpty()) {
        engine::Log::Error("InputManagerBase: AddEventListener for order " + OrderText(order) +
                           " was given no listener (a null object or operation); nothing registered");
        return;
    }
    PendingChange change{PendingChange::Kind::Add, std::move(Listener), order};
    if (broadcastDepth > 0)
        pending.push_back(std::move(change));
    else
        Apply(change);
}

void InputManagerBase::RemoveEventListener(const TouchEventListener& Listener) {
    PendingChange change{PendingChange::Kind::RemoveListener, Listener, InputOrder::game1};
    if (broadcastDepth > 0)
        pending.push_back(std::move(change));
    else
        Apply(change);
}

void InputManagerBase::RemoveEventListener(InputOrder order) {
    PendingChange change{PendingChange::Kind::RemoveOrder, {}, order};
    if (broadcastDepth > 0)
        pending.push_back(std::move(change));
    else
        Apply(change);
}

void InputManagerBase::Reset() {
    PendingChange change{PendingChange::Kind::Reset, {}, InputOrder::game1};
    if (broadcastDepth > 0)
        pending.push_back(std::move(change));
    else
        Apply(change);
}

void InputManagerBase::Apply(const PendingChange& change) {
    auto& registry = touchEventListenerDictionary;
    switch (change.kind) {
        case PendingChange::Kind::Add: {
            auto it = registry.find(change.order);
            if (it == registry.end())
                registry.emplace(change.order, change.listener);
            else if (!it->second.IsLive())
                it->second = change.listener;  // the earlier listener's object is gone: the order is free
            break;
        }
        case PendingChange::Kind::RemoveListener:
            for (auto it = registry.begin(); it != registry.end(); ++it)
                if (it->second == change.listener) {
                    registry.erase(it);
                    break;
                }
            break;
        case PendingChange::Kind::RemoveOrder: registry.erase(change.order); break;
        case PendingChange::Kind::Reset: registry.clear(); break;
    }
}

void InputManagerBase::OnInput(InputInfo info) {
    if (enable) BroadcastInput(std::move(info));
}

void InputManagerBase::BroadcastInput(InputInfo info) {
    // Listeners may register, remove or reset while we walk the map: those changes are queued
    // and applied once the outermost broadcast is over, so the walk never meets a dead node.
    ++broadcastDepth;
    for (const auto& [order, listener] : touchEventListenerDictionary)
        if (listener(info)) break;
    if (--broadcastDepth > 0) return;
    std::vector<PendingChange> changes;
    changes.swap(pending);
    for (const PendingChange& change : changes) Apply(change);
}

void InputManagerBase::Start() {
    if (!inputCore) AttachSourceFor(engine::Device::Type());
}

InputCore* InputManagerBase::AttachSourceFor(engine::DeviceType type) {
    if (type == engine::DeviceType::Desktop) return AttachSource<InputMouse>();
    return AttachSource<InputTouch>();
}

void InputManagerBase::Adopt(InputCore* source) {
    // One source feeds the dispatcher: a second reader of the same device would double every event.
    // It is silenced now (it may still update this frame) and goes at the end of the frame.
    if (InputCore* previous = inputCore.get(); previous && previous != source) {
        previous->inputManager.reset();
        previous->OnInput = [](InputInfo) {};
        engine::GameObject::Destroy(previous);
    }
    inputCore = source;
    engine::Handle<InputManagerBase> self(this);
    source->Initialize(this, [self](InputInfo info) {
        if (InputManagerBase* dispatcher = self.get()) dispatcher->OnInput(std::move(info));
    });
}
