/*
 * Passes inputs to the callback stored by Initialize, or drops them with a warning while there is
 * none.
 */
#include "input/InputCore.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "input/InputManagerBase.h"

void InputCore::Initialize(InputManagerBase* inputManagerBase, OnInputDeligate onInputDeligate) {
    inputManager = inputManagerBase;
    OnInput = std::move(onInputDeligate);
}

void InputCore::Send(InputInfo info) {
    if (OnInput) {
        OnInput(std::move(info));
        return;
    }
    // Warns once, as a source that keeps sending would otherwise flood the log.
    if (!warnedUninitialised) {
        warnedUninitialised = true;
        engine::Log::Warning(engine::DemangleTypeName(typeid(*this).name()) + " on '" + name() + "': " + info.ToString() +
                             " dropped; the source has no dispatcher (Initialize was not called)");
    }
}
