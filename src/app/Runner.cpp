/*
 * Runs the game unattended, from a parsed script or through the balance bot, and turns the outcome
 * into an exit code. Both ways boot the game, install an open-URL handler, run, then clear the
 * handler before Shutdown. A script goes command by command through one Session; under the monkey
 * check a per-frame callback can stop that session, and the loop looks for the reason after each
 * command. A restart hands the next command index and the watch's state to RestartProcess, and
 * RunHeadless takes its starting point from ReadCarry.
 */
#include "app/Runner.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/Boot.h"
#include "app/MonkeyWatch.h"
#include "app/Restart.h"
#include "app/Session.h"
#include "app/StateDump.h"
#include "content/BotContent.h"
#include "content/Content.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/widgets/Canvas.h"
#include "engine/platform/Display.h"
#include "engine/net/Http.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"

namespace app {

namespace {

int ReportBroken(const BrokenInvariant& broken, const Options& options) {
    std::cerr << "monkey: invariant broken: " << broken.name << ": " << broken.detail << "\n";
    if (!options.monkeyOut.empty()) {
        // Layout is brought up to date first because the document records object positions, and
        // idle headless frames skip layout.
        engine::Canvas::UpdateLayouts();
        const std::string path = options.monkeyOut + "/state.json";
        if (engine::Application::WriteAllText(path, BuildStateDocument().dump(2) + "\n"))
            std::cerr << "monkey: the state document is in " << path << "\n";
    }
    // The code is 4 whether or not the document could be written.
    return 4;
}

}  // namespace

int RunScriptFrom(const ScriptParse& script, const Options& options, const engine::Json& carry) {
    if (!script.ok()) {
        std::cerr << "script " << options.script << ": " << script.error << "\n";
        return 2;
    }
    Session session(options);
    std::unique_ptr<MonkeyWatch> watch;
    std::optional<BrokenInvariant> broken;
    if (options.monkeyCheck) {
        watch = std::make_unique<MonkeyWatch>(carry.is_object() && carry.contains("watch") ? carry["watch"] : engine::Json());
        watch->tolerateKnown = options.monkeyKnown;
        session.lenient = true;
        // This runs inside Execute, after each frame. Returning false makes the session skip the
        // command's remaining frames, and the loop below reads the reason once Execute has
        // returned.
        session.afterFrame = [&] {
            broken = watch->Check();
            return !broken && !watch->knownPending;
        };
    }
    // The hand-over counts commands, not text lines: a restart at index 4 stores 5, so the new run
    // begins with commands[5]. A value equal to the number of commands runs nothing and returns 0.
    const size_t first = carry.is_object() ? carry.value("line", size_t{0}) : 0;
    for (size_t i = first; i < script.commands.size(); ++i) {
        const ScriptCommand& c = script.commands[i];
        if (AdvancesTime(c.kind) || c.kind == CommandKind::Dump || c.kind == CommandKind::Screenshot)
            session.EnsureStarted();
        if (c.kind == CommandKind::DamageExport && watch) watch->DeclareDamagedExport();
        if (int code = session.Execute(c)) return code;
        if (broken) return ReportBroken(*broken, options);
        // A known fault cut the command short; the monkey wrote the restart that follows it.
        if (watch && watch->knownPending) {
            // Both flags must be cleared: while `stopped` is set, Frames, Wait and At run no
            // frames, so later commands would pass without any game time.
            watch->knownPending = false;
            session.stopped = false;
        }
        // A quit from the game's own controls is a restart as well in a monkey's replay: the
        // player opens the app again.
        if (session.restartRequested || (watch && engine::App::QuitRequested())) {
            engine::Json next;
            next["line"] = i + 1;
            // CarryForRestart needs the live watch, so it comes before the reset.
            if (watch) next["watch"] = watch->CarryForRestart();
            watch.reset();
            RestartProcess(options, next);
            // Reached only when RestartProcess returns.
            return 1;
        }
        if (session.quit || engine::App::QuitRequested()) break;
    }
    return 0;
}

int RunScript(const ScriptParse& script, const Options& options) { return RunScriptFrom(script, options, nullptr); }

int RunHeadless(const Options& options) {
    std::ifstream in(options.script, std::ios::binary);
    if (!in) {
        std::cerr << "shadow-riser: cannot read the script " << options.script << "\n";
        return 2;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    ScriptParse script = ParseScript(buffer.str());
    // A malformed script ends here, before Boot, so there is no game to shut down.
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
    int code = RunScriptFrom(script, options, ReadCarry(options));
    engine::Application::SetOpenURLHandler(nullptr);
    Shutdown();
    return code;
}

int RunBot(const Options& options) {
    if (!Boot(options)) return 1;
    engine::Application::SetOpenURLHandler([](const std::string& url) {
        engine::Log::Info("OpenURL " + url);
        return true;
    });
    content::BotRun run;
    // botHours must be set by the caller; no default is supplied here.
    run.hours = *options.botHours;
    run.csvPath = options.botCsv;
    run.eventsPath = options.botEvents;
    run.profile = options.botProfile;
    run.wallLimitMinutes = options.botWallMinutes;
    const auto wallStart = std::chrono::steady_clock::now();
    // Each call plays one frame of options.step; false tells the bot that the game has quit.
    const content::BotResult r = content::RunBot(run, [&options] {
        engine::App::Frame(options.step);
        return !engine::App::QuitRequested();
    });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // An end that no branch below names leaves the code at 0.
    int code = 0;
    using End = content::BotResult::End;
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
    const double hours = r.simulatedSeconds / 3600;
    // Printed after failures too. The rate is per wall minute: 7200 simulated seconds in 30 s are
    // 2 hours in half a minute, so 4. A wall time of zero prints 0 instead of dividing.
    std::cout << "bot: " << hours << " simulated hours in " << wall << " s (" << (wall > 0 ? hours / (wall / 60) : 0)
              << " simulated hours per wall minute); enemy level " << r.enemyLevel << ", top ninja " << r.topNinja
              << ", " << r.bossAttempts << " boss fights, " << r.bossFailures << " lost, longest wall "
              << r.longestWallMinutes << " min\n";
    engine::Application::SetOpenURLHandler(nullptr);
    Shutdown();
    return code;
}

}  // namespace app
