/*
 * Connects a dispatcher on the same scene object to the running game. Awake adds the dispatcher
 * and registers this component, after which a broadcast enters at TouchEventListener, which picks
 * a handler by event kind and passes it the screen position from param1. The first pointer's
 * handlers look up the GameManager on every call and do nothing while there is none. All the
 * handlers here answer false, so the broadcast goes on to listeners of later orders even after the
 * game has acted on the event.
 */
#include "input/InputManager.h"

#include "battle/GameManager.h"
#include "engine/core/Log.h"

void InputManager::Awake() {
    InputManagerBase* dispatcher = gameObject()->AddComponent<InputManagerBase>();
    input = dispatcher;
    dispatcher->divideMode = 0;
    // Through the member pointer the call is virtual, so a derived listener's override is what runs.
    dispatcher->AddEventListener(::TouchEventListener(this, &InputManager::TouchEventListener), InputOrder::game1);
}

// Picking the handler first lets one check of param1 serve all six pointer kinds. Zoom and
// drag-select leave through the default case before that check, so the float that a zoom carries
// in param1 is not logged as an error.
bool InputManager::TouchEventListener(InputInfo info) {
    if (!enabled()) return false;
    bool (InputManager::*handler)(engine::Vector2) = nullptr;
    switch (info.inputEvent) {
        case InputEvent::eTouch1Down: handler = &InputManager::OnTouch1Down; break;
        case InputEvent::eTouch1Up: handler = &InputManager::OnTouch1Up; break;
        case InputEvent::eTouch1Move: handler = &InputManager::OnTouch1Move; break;
        case InputEvent::eTouch2Down: handler = &InputManager::OnTouch2Down; break;
        case InputEvent::eTouch2Up: handler = &InputManager::OnTouch2Up; break;
        case InputEvent::eTouch2Move: handler = &InputManager::OnTouch2Move; break;
        default: return false;
    }
    const std::optional<engine::Vector2> position = info.param1.GetVector2();
    if (!position) {
        engine::Log::Error("InputManager: " + InputEventName(info.inputEvent) + " carries " + info.param1.ToString() +
                           " in param1 instead of a screen position; event ignored");
        return false;
    }
    // The call through the member pointer is virtual, so an override of a single OnTouch operation
    // takes effect here, and its answer decides whether the broadcast ends.
    return (this->*handler)(*position);
}

bool InputManager::OnTouch1Down(engine::Vector2 position) {
    if (GameManager* game = GameManager::instance()) game->TouchDown(position);
    return false;
}

bool InputManager::OnTouch1Up(engine::Vector2 position) {
    if (GameManager* game = GameManager::instance()) game->TouchUp(position);
    return false;
}

bool InputManager::OnTouch1Move(engine::Vector2 position) {
    if (GameManager* game = GameManager::instance()) game->TouchMove(position);
    return false;
}

bool InputManager::OnTouch2Down(engine::Vector2) { return false; }
bool InputManager::OnTouch2Up(engine::Vector2) { return false; }
bool InputManager::OnTouch2Move(engine::Vector2) { return false; }
