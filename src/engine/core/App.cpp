/*
 * Drives one frame and the final teardown. Frame advances the clock, then walks the subsystem list
 * once per phase, with the World, routine and scene calls between the walks. Shutdown empties the
 * list and clears both flags, so subsystems must be added again before later frames reach them.
 */
#include "engine/core/App.h"

#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

std::vector<std::unique_ptr<Subsystem>>& App::Subsystems() {
    static std::vector<std::unique_ptr<Subsystem>> list;
    return list;
}

Subsystem* App::AddSubsystem(std::unique_ptr<Subsystem> s) {
    Subsystems().push_back(std::move(s));
    return Subsystems().back().get();
}

void App::Frame(float unscaledDeltaTime) {
    auto& subs = Subsystems();
    Time::Advance(unscaledDeltaTime);
    for (auto& s : subs) s->PollEvents();
    for (auto& s : subs) s->AfterEvents();
    World::StartAndUpdate();
    RoutineScheduler::ResumeDue();
    World::LateUpdateAll();
    for (auto& s : subs) s->Step(Time::deltaTime());
    World::FlushDestroyed();
    SceneManager::ApplyPendingLoad();
    for (auto& s : subs) s->Render();
    World::FreeGraveyard();
    // Edges end with the frame: input fed between frames (the runner, tests) is seen by the next one.
    Input::BeginFrame();
}

void App::SetApplicationPaused(bool paused) {
    // Repeating the current state stops here, so only changes are broadcast.
    if (appPaused == paused) return;
    appPaused = paused;
    World::BroadcastPause(paused);
}

void App::Shutdown() {
    World::BroadcastQuit();
    World::Reset();
    auto& subs = Subsystems();
    // Reverse order lets a later subsystem shut down while those added before it are still up.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) (*it)->Shutdown();
    subs.clear();
    appPaused = false;
    quitRequested = false;
}

}  // namespace engine
