// The frame loop and the platform subsystems plugged into it.
//
// One frame: clock → input events → UI hit test → Start/Update → due routines → LateUpdate →
// physics step and trigger callbacks → deferred destruction → pending scene load → render →
// the input edges of the frame are cleared.
#pragma once

#include <memory>
#include <vector>

namespace engine {

// A platform facility (window and events, UI, physics, audio, HTTP) hooked into the frame.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual const char* Name() const = 0;
    // Device events become input state here.
    virtual void PollEvents() {}
    // After the events, before the game's Update (the UI claims its pointer presses here).
    virtual void AfterEvents() {}
    // After LateUpdate: the physics step and its callbacks.
    virtual void Step(float /*deltaTime*/) {}
    // After destruction and scene loads.
    virtual void Render() {}
    virtual void Shutdown() {}
};

class App {
public:
    // Subsystems run in the order they were added.
    static Subsystem* AddSubsystem(std::unique_ptr<Subsystem> s);
    template <class T>
    static T* GetSubsystem() {
        for (auto& s : Subsystems())
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // Runs one frame of the given real length.
    static void Frame(float unscaledDeltaTime);
    // The app goes to the background (true) or comes back (false); components hear it.
    static void SetApplicationPaused(bool paused);
    static bool IsApplicationPaused() { return appPaused; }
    // Asks the loop to end after this frame; quit hooks run once.
    static void RequestQuit() { quitRequested = true; }
    static bool QuitRequested() { return quitRequested; }
    // Quit hooks, subsystem shutdown and removal of every object.
    static void Shutdown();

private:
    static std::vector<std::unique_ptr<Subsystem>>& Subsystems();
    static inline bool appPaused = false;
    static inline bool quitRequested = false;
};

}  // namespace engine
