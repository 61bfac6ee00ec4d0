/*
 * Plays script commands against the game by injecting input and stepping frames. Execute
 * dispatches each command; those that need game time go through Frames, Wait or At, which open the
 * first scene on demand and call Step until the goal, a stop or a quit. Commands that only change
 * preferences, ads or the clock do not open the scene, so when they come first it starts with them
 * in place. `stopped` is never cleared here; that is left to the session's owner.
 */
#include "app/Session.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/ObjectPath.h"
#include "app/StateDump.h"
#include "content/Content.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/widgets/Canvas.h"
#include "engine/platform/Display.h"
#include "engine/core/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "ui/UI_PopupExtras.h"

namespace app {

int Session::Execute(const ScriptCommand& c) {
    using K = CommandKind;
    switch (c.kind) {
        case K::Wait: return Wait(c.number);
        case K::At: return At(c.number);
        case K::Frames: return Frames(static_cast<long>(c.number));
        case K::Tap: return Tap(c.x, c.y);
        case K::Down: Press(c.x, c.y); return Frames(1);
        case K::Move: engine::Input::InjectMouseMove({c.x, c.y}); return Frames(1);
        case K::Up: Release(c.x, c.y); return Frames(1);
        case K::TapObject: return TapObject(c);
        case K::DragNinja: return DragNinja(c);
        case K::KeyBack:
            // The scene has to be open before the key goes down. Press and release each get a
            // frame, so the game can see both.
            EnsureStarted();
            engine::Input::InjectKey(engine::KeyCode::Escape, true);
            Frames(1);
            engine::Input::InjectKey(engine::KeyCode::Escape, false);
            return Frames(1);
        case K::PauseApp: engine::App::SetApplicationPaused(true); return 0;
        case K::ResumeApp: engine::App::SetApplicationPaused(false); return 0;
        case K::PrefInt:
            engine::PlayerPrefs::SetInt(c.key, static_cast<int32_t>(c.number));
            engine::PlayerPrefs::Save();
            return 0;
        case K::PrefString:
            engine::PlayerPrefs::SetString(c.key, c.text);
            engine::PlayerPrefs::Save();
            return 0;
        case K::Ads: content::SetAdsMode(c.text); return 0;
        case K::Clock: engine::WallClock::Advance(static_cast<int64_t>(c.number)); return 0;
        case K::Dump: return Dump(c);
        case K::Screenshot: return Screenshot(c);
        // Restart and quit only raise a flag, which the caller has to read after Execute returns
        // 0.
        case K::Restart: restartRequested = true; return 0;
        case K::DamageExport: return DamageExport(c);
        case K::Quit: quit = true; return 0;
    }
    return 0;
}

void Session::EnsureStarted() {
    if (started) return;
    started = true;
    content::StartOn(options.scene.value_or(content::FirstScene()));
}

// One frame, kept to real time while an HTTP transfer is in flight.
void Session::Step() {
    engine::App::Frame(options.step);
    if (afterFrame && !afterFrame()) stopped = true;
    httpPacing.AfterFrame();
}

int Session::Frames(long n) {
    EnsureStarted();
    // `frames 0` runs no frame but still opens the scene.
    for (long i = 0; i < n && !stopped && !engine::App::QuitRequested(); ++i) Step();
    return 0;
}

int Session::Wait(double seconds) {
    EnsureStarted();
    // The 1e-9 absorbs rounding in the summed frame times, which could otherwise cost one extra
    // frame.
    const double end = engine::Time::timeAsDouble() + seconds - 1e-9;
    // A zero time scale would never get there: count in unscaled frames then.
    const long maxFrames = static_cast<long>(seconds / options.step) + 2;
    for (long i = 0; engine::Time::timeAsDouble() < end && !stopped && !engine::App::QuitRequested(); ++i) {
        // With a step of 0.25, `wait 1` has a limit of 4 + 2 = 6 frames. It counts only while the
        // time scale is zero; a slow but moving clock is waited out.
        if (engine::Time::timeScale() <= 0 && i >= maxFrames) break;
        Step();
    }
    return 0;
}

// The target is an absolute reading of the real-time clock, not a duration, so a moment already
// past runs no frame.
int Session::At(double seconds) {
    EnsureStarted();
    while (engine::Time::realtimeAsDouble() < seconds - 1e-9 && !stopped && !engine::App::QuitRequested()) Step();
    return 0;
}

void Session::Press(float x, float y) {
    EnsureStarted();
    engine::Input::InjectMouseMove({x, y});
    engine::Input::InjectMouseButton(0, true, {x, y});
}

void Session::Release(float x, float y) { engine::Input::InjectMouseButton(0, false, {x, y}); }

// Press, a frame, release, a frame: the UI and the game each see the whole tap.
int Session::Tap(float x, float y) {
    Press(x, y);
    Frames(1);
    Release(x, y);
    return Frames(1);
}

int Session::Fail(const ScriptCommand& c, const std::string& message) {
    std::cerr << "script line " << c.line << ": " << message << (lenient ? " (skipped)" : "") << "\n";
    // In lenient mode the 0 lets the caller go on to the next command.
    return lenient ? 0 : 3;
}

int Session::TapObject(const ScriptCommand& c) {
    EnsureStarted();
    engine::Canvas::UpdateLayouts();  // idle headless frames skip layout
    std::string error;
    engine::GameObject* target = FindByPath(c.text, error);
    if (!target) return Fail(c, error);
    // Scrolling can move the target, so it comes before its centre is measured.
    ScrollIntoView(target);
    std::optional<engine::Vector2> screen = ScreenCentre(target);
    if (!screen) return Fail(c, "'" + c.text + "' has no place on the screen");
    return Tap(screen->x, screen->y);
}

int Session::DragNinja(const ScriptCommand& c) {
    EnsureStarted();
    std::string error;
    auto positions = content::NinjaScreenPositions(c.id1, c.id2, error);
    if (!positions) return Fail(c, error);
    auto [from, to] = *positions;
    Press(from.x, from.y);
    Frames(1);
    const int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        // The cast avoids integer division, which would give 0 for each step before the last. A
        // drag from x 0 to x 60 moves to 10, 20 and on to 60, with a frame after each, so the game
        // sees a path and not a jump.
        engine::Vector2 p = from + (to - from) * (static_cast<float>(i) / steps);
        engine::Input::InjectMouseMove(p);
        Frames(1);
    }
    // After a stop or quit in mid-drag Frames runs nothing, but the release is still injected, so
    // the button is not left down.
    Release(to.x, to.y);
    return Frames(1);
}

// Changes one character of the export file (the character at N, counted round the file's length),
// so that the next file import meets a damaged line. Nothing when there is no export yet.
int Session::DamageExport(const ScriptCommand& c) {
    const std::string path = UI_PopupExtras::ExportPath();
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return 0;
        std::stringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    // An empty text must leave here, as the modulo below would divide by zero.
    if (text.empty()) return 0;
    // With 4 characters, N = 10 picks index 2. The swap below turns 'A' into 'B' and anything else
    // into 'A', so the character always changes.
    char& ch = text[static_cast<size_t>(c.number) % text.size()];
    ch = ch == 'A' ? 'B' : 'A';
    if (!engine::Application::WriteAllText(path, text)) return Fail(c, "cannot write " + path);
    return 0;
}

int Session::Dump(const ScriptCommand& c) {
    EnsureStarted();
    engine::Canvas::UpdateLayouts();
    const std::string text = BuildStateDocument().dump(2) + "\n";
    if (c.text == "-") {
        // RunCommands in the web build redirects std::cout, so there this text ends up in the
        // script's output.
        std::cout << text << std::flush;
        return 0;
    }
    if (!engine::Application::WriteAllText(c.text, text)) return Fail(c, "cannot write " + c.text);
    return 0;
}

int Session::Screenshot(const ScriptCommand& c) {
    EnsureStarted();
    engine::Display* display = engine::Display::Current();
    // With no current display the command ends the run with 3, or is skipped when lenient.
    if (!display) return Fail(c, "there is no frame to take a picture of");
    if (!display->Screenshot(c.text)) return Fail(c, "cannot write the picture " + c.text);
    return 0;
}

}  // namespace app
