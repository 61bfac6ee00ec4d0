// One headless run of the game fed command by command: the runner's scripts and the monkey both
// drive the game through it, so whatever the monkey did replays as a script.
#pragma once

#include <functional>

#include "app/HttpPacing.h"
#include "app/Options.h"
#include "app/Script.h"

namespace app {

class Session {
public:
    explicit Session(const Options& o) : options(o) {}

    // Returns 0 to go on, otherwise the exit code that ends the run.
    int Execute(const ScriptCommand& c);
    // The first scene opens before the first frame, after the commands that precede it.
    void EnsureStarted();

    bool quit = false;
    // Set by `restart`: the caller ends this process's game and starts it again on the same data.
    bool restartRequested = false;
    // Skip a command that cannot run (a path that names nothing) instead of failing: a replayed
    // script cut down by the shrinker meets a different field.
    bool lenient = false;
    // Called after every frame; false stops the run (the remaining frames of a command are skipped).
    std::function<bool()> afterFrame;
    bool stopped = false;

private:
    void Step();
    int Frames(long n);
    int Wait(double seconds);
    int At(double seconds);
    void Press(float x, float y);
    void Release(float x, float y);
    int Tap(float x, float y);
    int Fail(const ScriptCommand& c, const std::string& message);
    int TapObject(const ScriptCommand& c);
    int DragNinja(const ScriptCommand& c);
    int DamageExport(const ScriptCommand& c);
    int Dump(const ScriptCommand& c);
    int Screenshot(const ScriptCommand& c);

    const Options& options;
    bool started = false;
    HttpPacing httpPacing;
};

}  // namespace app
