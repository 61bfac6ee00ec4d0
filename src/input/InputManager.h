// The game's input listener: attaches the dispatcher to its own scene object and forwards the
// first pointer's presses, moves and releases to the game controller's touch handlers.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "input/InputInfo.h"
#include "input/InputManagerBase.h"

class InputManager : public engine::Component {
public:
    engine::Handle<InputManagerBase> input;

    // Creation: attaches the dispatcher and registers TouchEventListener (an override, if any) under game1.
    void Awake() override;

    // Routes pointer events to the OnTouch operations; false for everything else and while disabled.
    virtual bool TouchEventListener(InputInfo info);
    // GameManager::TouchDown; false.
    virtual bool OnTouch1Down(engine::Vector2 position);
    // GameManager::TouchUp; false.
    virtual bool OnTouch1Up(engine::Vector2 position);
    // GameManager::TouchMove; false.
    virtual bool OnTouch1Move(engine::Vector2 position);
    // The second pointer does nothing in the game; false.
    virtual bool OnTouch2Down(engine::Vector2 position);
    virtual bool OnTouch2Up(engine::Vector2 position);
    virtual bool OnTouch2Move(engine::Vector2 position);
};
