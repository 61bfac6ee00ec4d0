// Base of the input sources: a component that reads the device once a frame and sends what it
// sees to the dispatcher that attached it.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "input/InputInfo.h"

class InputManagerBase;

class InputCore : public engine::Component {
public:
    engine::Handle<InputManagerBase> inputManager;
    OnInputDeligate OnInput;

    // Called by the dispatcher right after attaching the source, before its first frame.
    virtual void Initialize(InputManagerBase* inputManagerBase, OnInputDeligate onInputDeligate);

protected:
    // Sends through OnInput; a source that was never initialised drops the event (logged once).
    void Send(InputInfo info);

private:
    bool warnedUninitialised = false;
};
