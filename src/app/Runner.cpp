/*
 * Drives the engine without a window, frame by frame at a fixed step, either from a parsed script
 * or for the balance bot. RunHeadless reads and parses the script, boots, and lets RunScript pass
 * the commands one by one to a Session, which injects input, runs frames and writes dumps or
 * pictures. The first command with a nonzero result ends the run with that code. RunBot instead
 * gives content::RunBot a callback that runs one frame, and turns its result into an exit code.
 * Both put their own handler in place of opening addresses and remove it before Shutdown.
 */
#include "app/Runner.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/Boot.h"
#include "app/ObjectPath.h"
#include "app/StateDump.h"
#include "content/BotContent.h"
#include "content/Content.h"
#include "engine/App.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Display.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/World.h"

namespace app {

namespace {

// State of one script run: whether the first scene is open, whether a quit was asked for, and the
// anchor that ties game time to real time. It keeps a reference to the options, which must outlive
// it.
class Session {
public:
    explicit Session(const Options& o) : options(o) {}

    // Returns 0 to go on, otherwise the exit code that ends the run.
    int Execute(const ScriptCommand& c) {
        using K = CommandKind;
        switch (c.kind) {
            case K::Wait: return Wait(c.number);
            case K::Frames: return Frames(static_cast<long>(c.number));
            case K::Tap: return Tap(c.x, c.y);
            case K::Down: Press(c.x, c.y); return Frames(1);
            case K::Move: engine::Input::InjectMouseMove({c.x, c.y}); return Frames(1);
            case K::Up: Release(c.x, c.y); return Frames(1);
            case K::TapObject: return TapObject(c);
            case K::DragNinja: return DragNinja(c);
            case K::KeyBack:
                // The key is injected before Frames gets a chance to open the scene, so the start
                // has to be made sure of here. Down and up each get a frame, so the game sees a
                // full key press.
                EnsureStarted();
                engine::Input::InjectKey(engine::KeyCode::Escape, true);
                Frames(1);
                engine::Input::InjectKey(engine::KeyCode::Escape, false);
                return Frames(1);
            // Pausing and resuming run no frame themselves; the effect on game time shows in the
            // commands that follow.
            case K::PauseApp: engine::App::SetApplicationPaused(true); return 0;
            case K::ResumeApp: engine::App::SetApplicationPaused(false); return 0;
            // Does not open the first scene, so preferences set at the top of a script are in
            // place before that scene starts.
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
            case K::Quit: quit = true; return 0;
        }
        return 0;
    }
    bool quit = false;

    // The first scene opens before the first frame, after the commands that precede it.
    void EnsureStarted() {
        // Safe to repeat: the scene is opened once, by whichever command needs it first. An
        // explicit --scene 0 counts as a choice and is not replaced by FirstScene.
        if (started) return;
        started = true;
        content::StartOn(options.scene.value_or(content::FirstScene()));
    }

private:
    // One frame. While an HTTP transfer is in flight the run keeps to real time, as a device
    // would: a server's answer lands after as much game time as it took, and time limits in
    // game time mean what they say.
    void Step() {
        engine::App::Frame(options.step);
        engine::Http* http = engine::Http::Current();
        if (!http || http->InFlight() == 0) {
            // Dropping the anchor makes the next transfer take a fresh one. With the old one, game
            // time that ran ahead at full speed in between would have to be slept off.
            pacing = false;
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        // The first frame with a transfer in flight only sets the anchor. If 30 frames of 1/60 s
        // follow in 0.1 s of real time, the target lies 0.5 s after the anchor and the run sleeps
        // for the remaining 0.4 s. When real time is already ahead, there is no sleep and no
        // catching up.
        if (!pacing) {
            pacing = true;
            anchorReal = now;
            anchorGame = engine::Time::realtimeAsDouble();
            return;
        }
        const auto target = anchorReal + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(engine::Time::realtimeAsDouble() - anchorGame));
        if (target > now) std::this_thread::sleep_until(target);
    }
    // A quit request stops the loop early but still gives 0; RunScript notices the request after
    // the command. A count of 0 opens the scene and runs nothing.
    int Frames(long n) {
        EnsureStarted();
        for (long i = 0; i < n && !engine::App::QuitRequested(); ++i) Step();
        return 0;
    }
    int Wait(double seconds) {
        EnsureStarted();
        // The small margin absorbs rounding in the summed steps, which could otherwise leave the
        // clock a hair short and cost one more frame.
        const double end = engine::Time::timeAsDouble() + seconds - 1e-9;
        // A zero time scale would never get there: count in unscaled frames then.
        const long maxFrames = static_cast<long>(seconds / options.step) + 2;
        for (long i = 0; engine::Time::timeAsDouble() < end && !engine::App::QuitRequested(); ++i) {
            if (engine::Time::timeScale() <= 0 && i >= maxFrames) break;
            Step();
        }
        return 0;
    }
    void Press(float x, float y) {
        EnsureStarted();
        // Moves the pointer first, so that the press happens where the pointer already is.
        engine::Input::InjectMouseMove({x, y});
        engine::Input::InjectMouseButton(0, true, {x, y});
    }
    void Release(float x, float y) { engine::Input::InjectMouseButton(0, false, {x, y}); }
    // Press, a frame, release, a frame: the UI and the game each see the whole tap.
    int Tap(float x, float y) {
        Press(x, y);
        Frames(1);
        Release(x, y);
        return Frames(1);
    }

    // Gives the script's line number and returns 3, which ends the run at this command.
    int Fail(const ScriptCommand& c, const std::string& message) {
        std::cerr << "script line " << c.line << ": " << message << "\n";
        return 3;
    }

    int TapObject(const ScriptCommand& c) {
        EnsureStarted();
        engine::Canvas::UpdateLayouts();  // idle headless frames skip layout
        std::string error;
        engine::GameObject* target = FindByPath(c.text, error);
        if (!target) return Fail(c, error);
        // Must come before the centre is taken, since scrolling moves the object.
        ScrollIntoView(target);
        std::optional<engine::Vector2> screen = ScreenCentre(target);
        if (!screen) return Fail(c, "'" + c.text + "' has no place on the screen");
        return Tap(screen->x, screen->y);
    }

    int DragNinja(const ScriptCommand& c) {
        EnsureStarted();
        std::string error;
        // Both positions are read once, before the press, so the drag aims at where the target
        // stood at that moment.
        auto positions = content::NinjaScreenPositions(c.id1, c.id2, error);
        if (!positions) return Fail(c, error);
        auto [from, to] = *positions;
        Press(from.x, from.y);
        Frames(1);
        // Spreads the movement over six frames, so the game sees a drag rather than a jump. From x
        // = 60 to 120 the pointer passes 70, 80, 90, 100, 110 and 120. The cast keeps the fraction
        // from being an integer division, which would give 0 until the last step.
        const int steps = 6;
        for (int i = 1; i <= steps; ++i) {
            engine::Vector2 p = from + (to - from) * (static_cast<float>(i) / steps);
            engine::Input::InjectMouseMove(p);
            Frames(1);
        }
        Release(to.x, to.y);
        return Frames(1);
    }

    int Dump(const ScriptCommand& c) {
        EnsureStarted();
        // Headless frames can skip layout, so it is brought up to date before positions go into
        // the document.
        engine::Canvas::UpdateLayouts();
        const std::string text = BuildStateDocument().dump(2) + "\n";
        if (c.text == "-") {
            std::cout << text << std::flush;
            return 0;
        }
        if (!engine::Application::WriteAllText(c.text, text)) return Fail(c, "cannot write " + c.text);
        return 0;
    }

    int Screenshot(const ScriptCommand& c);

    const Options& options;
    bool started = false;
    bool pacing = false;
    std::chrono::steady_clock::time_point anchorReal;
    double anchorGame = 0;
};

// Takes the picture from the current display without running a frame first. A missing display and
// a file that cannot be written both end the script with code 3.
int Session::Screenshot(const ScriptCommand& c) {
    EnsureStarted();
    engine::Display* display = engine::Display::Current();
    if (!display) return Fail(c, "there is no frame to take a picture of");
    if (!display->Screenshot(c.text)) return Fail(c, "cannot write the picture " + c.text);
    return 0;
}

}  // namespace

int RunScript(const ScriptParse& script, const Options& options) {
    // RunHeadless has already tested this before booting; the test here covers a direct call with
    // a failed parse.
    if (!script.ok()) {
        std::cerr << "script " << options.script << ": " << script.error << "\n";
        return 2;
    }
    Session session(options);
    for (const ScriptCommand& c : script.commands) {
        // Opens the scene before the first command that needs it, which leaves earlier setup
        // commands to act before any scene exists.
        if (AdvancesTime(c.kind) || c.kind == CommandKind::Dump || c.kind == CommandKind::Screenshot)
            session.EnsureStarted();
        if (int code = session.Execute(c)) return code;
        // A quit from the script or from the game ends the run early with 0, as a success.
        if (session.quit || engine::App::QuitRequested()) break;
    }
    return 0;
}

int RunHeadless(const Options& options) {
    std::ifstream in(options.script, std::ios::binary);
    if (!in) {
        std::cerr << "shadow-riser: cannot read the script " << options.script << "\n";
        return 2;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Parsed before Boot, so an unreadable or faulty script ends with code 2 without starting the
    // engine.
    ScriptParse script = ParseScript(buffer.str());
    if (!script.ok()) {
        std::cerr << "script " << options.script << ": " << script.error << "\n";
        return 2;
    }
    if (!Boot(options)) return 1;
    // No browser opens from a headless run: the address is logged and kept for the state document.
    engine::Application::SetOpenURLHandler([](const std::string& url) {
        engine::Log::Info("OpenURL " + url);
        RecordOpenedAddress(url);
        return true;
    });
    // The code is kept rather than returned at once, so a failed script still goes through the
    // clean-up below.
    int code = RunScript(script, options);
    engine::Application::SetOpenURLHandler(nullptr);
    Shutdown();
    return code;
}

// Needs botHours to be set, which Main makes sure of before calling. Frames go straight to the
// engine and not through Session, so they are not slowed to real time during a transfer.
int RunBot(const Options& options) {
    if (!Boot(options)) return 1;
    // Unlike the script run, this handler logs the address without recording it for the state
    // document.
    engine::Application::SetOpenURLHandler([](const std::string& url) {
        engine::Log::Info("OpenURL " + url);
        return true;
    });
    content::BotRun run;
    run.hours = *options.botHours;
    run.csvPath = options.botCsv;
    run.wallLimitMinutes = options.botWallMinutes;
    const auto wallStart = std::chrono::steady_clock::now();
    // The callback runs one fixed step and returns false once a quit has been requested.
    const content::BotResult r = content::RunBot(run, [&options] {
        engine::App::Frame(options.step);
        return !engine::App::QuitRequested();
    });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    int code = 0;
    using End = content::BotResult::End;
    // Ends not named in this chain keep code 0. A violation and a wall both print the last row
    // under its header, but only a violation adds the full state document, for which the layout is
    // updated first.
    if (r.end == End::CannotWrite) {
        std::cerr << "shadow-riser: " << r.message << "\n";
        code = 2;
    } else if (r.end == End::NeverStarted) {
        std::cerr << "bot: " << r.message << "\n";
        code = 1;
    } else if (r.end == End::Violation || r.end == End::Wall) {
        std::cerr << "bot: " << r.message << "\n" << r.header << "\n" << r.lastRow << "\n";
        if (r.end == End::Violation) {
            engine::Canvas::UpdateLayouts();
            std::cerr << BuildStateDocument().dump(2) << "\n";
        }
        code = r.end == End::Violation ? 4 : 5;
    }
    // Ten simulated hours in 120 s of real time are reported as 10 / (120 / 60) = 5 hours per wall
    // minute. The test on wall avoids a division by zero. This summary is printed for failed runs
    // too.
    const double hours = r.simulatedSeconds / 3600;
    std::cout << "bot: " << hours << " simulated hours in " << wall << " s (" << (wall > 0 ? hours / (wall / 60) : 0)
              << " simulated hours per wall minute); enemy level " << r.enemyLevel << ", top ninja " << r.topNinja
              << ", " << r.bossAttempts << " boss fights, " << r.bossFailures << " lost, longest wall "
              << r.longestWallMinutes << " min\n";
    engine::Application::SetOpenURLHandler(nullptr);
    Shutdown();
    return code;
}

}  // namespace app
