/*
 * Plays the game with random input until an invariant breaks or the asked game hours are over, and
 * can cut a recorded run down to fewer events. RunMonkey prepares the folders and the script,
 * boots the game and hands over to Monkey, which writes each action as a script line before the
 * session runs it, while the watch checks the game after a frame. A restart replaces the process,
 * so the random state and the counters travel in the carry. ShrinkMonkeyScript splits such a
 * script into events again, and Shrinker replays subsets of them in child processes, keeping those
 * that still break the same invariant.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iomanip>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "app/Boot.h"
#include "app/MonkeyWatch.h"
#include "app/ObjectPath.h"
#include "app/Restart.h"
#include "app/Session.h"
#include "app/StateDump.h"
#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/widgets/Canvas.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/widgets/UIButton.h"
#include "engine/core/World.h"
#include "save/FileRemoval.h"
#include "services/GooglePlayGame.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// The mixed rate changes every game minute among a player's pace and faster ones.
constexpr double kMixedRates[] = {1, 2, 5, 10, 20};
constexpr double kRatePhaseSeconds = 60;
// Begin writes this mark and ReadMonkeyScript splits on it, so both must use the same text.
constexpr const char* kEventMark = "# event ";

std::string Fixed(double v, int digits = 3) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

// Nine digits read back as the same float: the replay steps exactly as the run did.
std::string StepText(float step) {
    char text[32];
    // A step of 1/60 is written as 0.0166666675.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(step));
    return text;
}

// A name with a blank, a # or a slash would be split or misread in a script line or a path, so
// such objects get no path.
bool PlainName(const std::string& name) {
    return !name.empty() && name.find_first_of(" \t#/") == std::string::npos;
}

// The shortest runner path (the object's name, then its parents') that names this object alone.
std::optional<std::string> PathOf(engine::GameObject* go) {
    std::vector<std::string> names;
    for (engine::Transform* t = go->transform(); t; t = t->parent()) {
        if (!PlainName(t->gameObject()->name())) return std::nullopt;
        // The names run from the object up to its root, so the loop below starts with the shortest
        // path.
        names.push_back(t->gameObject()->name());
    }
    std::string path;
    for (const std::string& name : names) {
        path = path.empty() ? name : name + "/" + path;
        std::string error;
        // Finding some object is not enough: with two OnClose buttons the bare name may lead to
        // the other one, and the path grows to PopupExtras/OnClose.
        if (FindByPath(path, error) == go) return path;
    }
    return std::nullopt;
}

// An inactive object ends the descent for its whole subtree. A button that is not interactable is
// left out, but its children are still visited.
void CollectControls(engine::GameObject* go, std::vector<engine::GameObject*>& out) {
    if (!go->activeInHierarchy()) return;
    if (auto* b = go->GetComponent<engine::Button>(); b && b->interactable) out.push_back(go);
    for (engine::Transform* c : go->transform()->Children()) CollectControls(c->gameObject(), out);
}

class Monkey {
public:
    Monkey(const Options& o, const std::string& scriptPath, const engine::Json& carry)
        : options(o), session(o), watch(carry.is_object() && carry.contains("watch") ? carry["watch"] : engine::Json()) {
        // Opened for appending: the header, and after a restart the events of the earlier
        // processes, are already in the file.
        script.open(scriptPath, std::ios::app);
        if (carry.is_object() && carry.contains("monkey")) {
            const engine::Json& m = carry["monkey"];
            // The generator's full state is read back from text, so the random sequence goes on
            // where the last process left it.
            std::istringstream(m.value("rng", std::string())) >> rng;
            events = m.value("events", 0L);
            rate = m.value("rate", 1.0);
            rateUntil = m.value("rateUntil", 0.0);
        } else {
            rng.seed(*o.seed ^ 0x6d6f6e6bULL);
        }
        watch.tolerateKnown = o.monkeyKnown;
        // Returning false tells the session to stop. Emit then looks at broken and knownPending to
        // learn why.
        session.afterFrame = [this] {
            broken = watch.Check();
            return !broken && !watch.knownPending;
        };
    }

    // Returns 0 when the time is up with all invariants intact, 1 when a restart failed and 4 from
    // Report. The opening counts as an event of its own, so its lines also stand under a mark and
    // the shrinker can drop them.
    int Run() {
        Begin();
        Opening();
        const double end = *options.monkeyHours * 3600;
        while (!Stopped() && watch.TotalSeconds() < end) NextEvent();
        if (restartFailed) return 1;
        if (broken) return Report();
        std::cout << "monkey: " << events << " events over " << Fixed(watch.TotalSeconds() / 3600, 2)
                  << " game hours, every invariant held\n";
        return 0;
    }

private:
    bool Stopped() const { return broken.has_value() || restartFailed; }

    // One runner line: written to the script, then run.
    void Emit(const std::string& line) {
        // Once the run has stopped, later lines are neither written nor run, so an event method
        // may go on calling Emit without a check of its own.
        if (Stopped()) return;
        // Flushed before the command runs: if the game crashes on it, the script already ends with
        // the line that did it.
        script << line << "\n" << std::flush;
        ScriptParse parsed = ParseScript(line);
        for (const ScriptCommand& c : parsed.commands) {
            // The watch must know of the damage before the command runs, since its check is called
            // from within Execute.
            if (c.kind == CommandKind::DamageExport) watch.DeclareDamagedExport();
            session.Execute(c);
            if (Stopped()) return;
            if (watch.knownPending) {
                // Both flags are cleared before more lines are sent; with knownPending still set,
                // afterFrame would stop the session again at the next frame.
                watch.knownPending = false;
                session.stopped = false;
                if (repairing) return;  // the repair looks at the outcome itself
                if (Repair()) return;
                // Past a known fault the game starts again, as a player would.
                script << "# a known fault: the game starts again\n";
                // Sent through Emit, so the script holds the restart too and the shrinker can find
                // it.
                Emit("restart");
                return;
            }
            // The exit popup's quit: the player opens the app again.
            if (session.restartRequested || engine::App::QuitRequested()) Restart();
        }
    }
    void Begin() {
        // The count is carried over a restart, so the marks keep rising through the whole script.
        ++events;
        script << kEventMark << events << "\n";
    }
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    // Gives 0 to n - 1, both ends included; n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

    // Events a second now: the fixed rate, or the mixed one of this game minute.
    double Rate() {
        if (options.monkeyRate > 0) return options.monkeyRate;
        // The rate is drawn again when its minute is over, and that draw takes a number from the
        // same generator as the events. Where and how often Rate is called is thus part of what a
        // seed produces.
        if (watch.TotalSeconds() >= rateUntil) {
            rate = kMixedRates[Below(static_cast<int>(std::size(kMixedRates)))];
            rateUntil = watch.TotalSeconds() + kRatePhaseSeconds;
        }
        return rate;
    }
    // A pause within an event (between the taps of a sequence): shorter at a frantic rate.
    double ShortPause(double longest) { return Uniform(0.02, std::max(0.05, std::min(longest, 2.0 / Rate()))); }

    // The next pause between events, at the rate of the moment.
    void Pause() {
        const double r = Rate();
        // The gaps average 1/r seconds: one second at rate 1, 0.05 at rate 20. The cap of 5 cuts
        // off the rare long ones, fewer than one in a hundred at rate 1.
        const double gap = std::min(5.0, std::exponential_distribution<double>(r)(rng));
        WaitFor(gap);
    }

    // Waits as `at` lines, in seconds since the process started: an event the shrinker removes
    // leaves the others at the moments they had.
    void WaitFor(double seconds) {
        // At 12.5 s a wait of 0.75 is written as "at 13.250". A negative wait becomes the present
        // moment.
        Emit("at " + Fixed(engine::Time::realtimeAsDouble() + std::max(seconds, 0.0)));
    }

    void NextEvent() {
        // The pause is written before the new mark, so in the script it closes the block of the
        // event before.
        Pause();
        if (Stopped()) return;
        Begin();
        struct Choice {
            double weight;
            void (Monkey::*event)();
        };
        // The weights are relative and need not add up to a round number. They sum to 86.15 here,
        // so TapControl comes up in about 35 of 100 events and QuitAndRestart in about one of 570.
        static const Choice kChoices[] = {
            {30, &Monkey::TapControl}, {12, &Monkey::CreateSeed}, {8, &Monkey::TapAnywhere},
            {15, &Monkey::Drag},       {6, &Monkey::Back},        {3, &Monkey::PauseAndResume},
            {2, &Monkey::MoveClock},   {3, &Monkey::AdsMode},     {1, &Monkey::Idle},
            {0.15, &Monkey::QuitAndRestart}, {1, &Monkey::Export}, {1, &Monkey::Import},
            {0.5, &Monkey::DamageExport},   {1, &Monkey::CloudSave}, {1, &Monkey::CloudLoad},
            {1.5, &Monkey::Settings},
        };
        double total = 0;
        for (const Choice& c : kChoices) total += c.weight;
        double pick = Uniform(0, total);
        for (const Choice& c : kChoices) {
            // A pick of 45 loses 30 for TapControl and 12 for CreateSeed; the 3 left is below 8,
            // so TapAnywhere runs.
            if (pick < c.weight) return (this->*c.event)();
            pick -= c.weight;
        }
        // Reached only if rounding in the subtractions leaves the pick at or past the last weight.
        TapControl();
    }

    // The title overlay's start control, at the start of every process.
    void Opening() {
        WaitFor(2);
        TryTap("Logo/GameStart");
        WaitFor(1.5);
    }

    // Taps the object the path names when there is one; false when there is none.
    bool TryTap(const std::string& path) {
        if (Stopped()) return false;
        engine::Canvas::UpdateLayouts();
        std::string error;
        // The object is looked up before anything is written, so a missing control leaves no line
        // in the script.
        if (!FindByPath(path, error)) return false;
        Emit("tap-object " + path);
        return true;
    }
    // Taps the paths in turn, a short random pause after each; stops at the first that is missing.
    void Steps(std::initializer_list<const char*> paths) {
        for (const char* path : paths) {
            if (!TryTap(path)) return;
            WaitFor(ShortPause(0.7));
        }
    }

    // Picks one usable control under the root, or under all of the world's roots when it is null.
    // With no control at all it taps a random point.
    void TapControlUnder(engine::GameObject* root) {
        engine::Canvas::UpdateLayouts();
        std::vector<engine::GameObject*> controls;
        if (root) {
            CollectControls(root, controls);
        } else {
            for (engine::GameObject* r : engine::World::Roots()) CollectControls(r, controls);
        }
        if (controls.empty()) return TapAnywhere();
        engine::GameObject* go = controls[Below(static_cast<int>(controls.size()))];
        // A path is preferred to a point, since it still finds the control if a replay has it
        // elsewhere. An object with neither a path nor a centre on screen is not tapped.
        if (std::optional<std::string> path = PathOf(go)) return Emit("tap-object " + *path);
        if (std::optional<engine::Vector2> at = ScreenCentre(go))
            return Emit("tap " + Fixed(at->x, 1) + " " + Fixed(at->y, 1));
    }

    void TapControl() { TapControlUnder(nullptr); }
    void CreateSeed() {
        if (!TryTap("OnCreateNinja")) TapControl();
    }
    void TapAnywhere() { Emit("tap " + Fixed(Uniform(0, 1080), 1) + " " + Fixed(Uniform(0, 1920), 1)); }

    void Drag() {
        if (!GameManager::IsInstance()) return TapAnywhere();
        std::vector<std::pair<int, int>> ninjas;  // id, level
        // A handle whose object is gone gives null and is passed over, as is an object without the
        // component.
        for (auto& handle : GameManager::instance()->GetNinjaList())
            if (engine::GameObject* go = handle.get())
                if (const ::Ninja* n = go->GetComponent<::Ninja>()) ninjas.emplace_back(n->GetID(), n->GetLevel());
        if (ninjas.size() < 2) return CreateSeed();
        const auto from = ninjas[Below(static_cast<int>(ninjas.size()))];
        std::vector<std::pair<int, int>> others;
        const bool sameLevel = Chance(0.6);
        // In six of ten drags the target must have the same level. With levels 1, 1 and 3 and the
        // 3 picked up, that leaves no target, and the fallback below takes either of the others.
        for (const auto& n : ninjas)
            if (n.first != from.first && (!sameLevel || n.second == from.second)) others.push_back(n);
        if (others.empty())
            for (const auto& n : ninjas)
                if (n.first != from.first) others.push_back(n);
        const auto to = others[Below(static_cast<int>(others.size()))];
        Emit("drag-ninja " + std::to_string(from.first) + " " + std::to_string(to.first));
    }

    void Back() { Emit("key back"); }
    void PauseAndResume() {
        // Pause and resume belong to one event, so the shrinker keeps or drops them together and a
        // shortened script does not leave the app paused by this method.
        Emit("pause-app");
        WaitFor(Uniform(0.05, 3));
        Emit("resume-app");
    }
    void MoveClock() {
        static const double kJumps[] = {60, 600, 3600, 6 * 3600, 86400, 3 * 86400};
        // The jump is scaled by half to one and a half: from 30 seconds up to four and a half
        // days. About a third of the jumps go backwards.
        double s = kJumps[Below(static_cast<int>(std::size(kJumps)))] * Uniform(0.5, 1.5);
        if (Chance(0.35)) s = -s;
        Emit("clock " + std::to_string(static_cast<long long>(s)));
    }
    void AdsMode() {
        // The repeated entries are weights: ready and watch come up twice as often as none and
        // skip.
        static const char* kModes[] = {"ready", "ready", "none", "watch", "watch", "skip"};
        Emit(std::string("ads ") + kModes[Below(static_cast<int>(std::size(kModes)))]);
    }
    // A player's idle spell; a frantic monkey has none.
    void Idle() {
        if (Rate() > 2) return TapControl();
        WaitFor(Uniform(3, 20));
    }
    void QuitAndRestart() { Emit("restart"); }

    void OpenExtras() { Steps({"OpenOption", "PopupOption/OnExtras"}); }
    void Export() {
        OpenExtras();
        Steps({"PopupExtras/OnExportFile", "PopupExtras/OnClose"});
    }
    void Import() {
        OpenExtras();
        // The dialog is confirmed four times in five; the other times its cancel path is taken.
        Steps({"PopupExtras/OnImportFile", Chance(0.8) ? "PopupCheckAds/OnOk" : "PopupCheckAds/OnCancel"});
    }
    void DamageExport() { Emit("damage-export " + std::to_string(Below(100000))); }
    void SignIn() {
        // With no instance yet the player counts as signed out, and the login control is tried.
        const bool signedIn = GooglePlayGame::IsInstance() && GooglePlayGame::instance()->bLogin();
        if (!signedIn) Steps({"PopupOption/OnLogin"});
    }
    void CloudSave() {
        Steps({"OpenOption"});
        SignIn();
        Steps({"PopupOption/OnDataSave", Chance(0.5) ? "SelectSavedGame/OnNewSlot" : "SelectSavedGame/Item_1"});
    }
    void CloudLoad() {
        Steps({"OpenOption"});
        SignIn();
        Steps({"PopupOption/OnDataLoad", "SelectSavedGame/Item_1", Chance(0.8) ? "PopupCheckAds/OnOk" : "PopupCheckAds/OnCancel"});
    }
    void Settings() {
        OpenExtras();
        engine::GameObject* extras = nullptr;
        std::string error;
        if (!Stopped()) extras = FindByPath("PopupExtras", error);
        if (!extras) return;
        // One to three taps on random controls under the popup, which may include its own close
        // button.
        for (int i = 0, n = 1 + Below(3); i < n && !Stopped(); ++i) {
            TapControlUnder(extras);
            WaitFor(ShortPause(0.5));
        }
    }

    // Past a known fault that left a popup on screen without being current, its close control
    // (a player would tap it); true when every invariant holds again half a second later.
    bool Repair() {
        static const char* kPopups[] = {"PopupExtras", "PopupOption", "PopupExit", "PopupStats", "PopupAway"};
        // While this is set, Emit returns on a further known fault and does not call Repair again,
        // so the waits and the tap below cannot recurse.
        repairing = true;
        script << "# a known fault: its popup closed\n";
        WaitFor(1.0);  // a load's rebuild ends first
        for (const char* popup : kPopups) {
            // The popup is recognised by the text of the fault: "PopupExit is shown" in the detail
            // leads to PopupExit/OnClose. When no name matches, nothing is tapped and just the
            // state after the first wait counts.
            if (watch.lastKnown.detail.find(std::string(popup) + " is shown") == std::string::npos) continue;
            TryTap(std::string(popup) + "/OnClose");
            WaitFor(0.5);
            break;
        }
        repairing = false;
        return !Stopped() && !watch.knownActive;
    }

    void Restart() {
        std::ostringstream state;
        state << rng;
        engine::Json carry;
        carry["monkey"] = {{"rng", state.str()}, {"events", events}, {"rate", rate}, {"rateUntil", rateUntil}};
        carry["watch"] = watch.CarryForRestart();
        // Closed before the process is replaced, since the next one opens the same file and
        // appends to it.
        script.close();
        RestartProcess(options, carry);
        // Reached only when RestartProcess comes back, which means that no new process took over.
        restartFailed = true;
    }

    int Report() {
        // Trial searches a replay's output for a line of this form and for exit code 4, so the
        // wording and the code belong together.
        std::cerr << "monkey: invariant broken: " << broken->name << ": " << broken->detail << "\n";
        engine::Canvas::UpdateLayouts();
        const std::string dir = options.monkeyOut;
        const std::string statePath = dir + "/state.json";
        engine::Application::WriteAllText(statePath, BuildStateDocument().dump(2) + "\n");
        std::cerr << "monkey: " << events << " events; the script is in " << dir << "/monkey-" << *options.seed
                  << ".txt, the state document in " << statePath << "\n";
        return 4;
    }

    const Options& options;
    Session session;
    MonkeyWatch watch;
    std::ofstream script;
    std::mt19937_64 rng;
    long events = 0;
    double rate = 1, rateUntil = 0;
    std::optional<BrokenInvariant> broken;
    bool restartFailed = false;
    bool repairing = false;
};

// The seed must be set. The name depends on the folder and the seed alone, so a restarted process
// finds the same script again.
std::string ScriptPath(const Options& o) { return o.monkeyOut + "/monkey-" + std::to_string(*o.seed) + ".txt"; }

}  // namespace

int RunMonkey(const Options& given) {
    Options o = given;
    o.scene = 1;
    // The order matters, as each default builds on the one before. Seed 7 with no folders given
    // yields monkey-out/data-7 and monkey-out/data-7-cloud.
    if (o.monkeyOut.empty()) o.monkeyOut = "monkey-out";
    if (o.dataDir.empty()) o.dataDir = o.monkeyOut + "/data-" + std::to_string(*o.seed);
    if (o.cloudDir.empty()) o.cloudDir = o.dataDir + "-cloud";
    const engine::Json carry = ReadCarry(o);
    const std::string scriptPath = ScriptPath(o);
    // A null carry marks the first process of a run. A restarted one skips this block, or it would
    // wipe the saved game and cut the script short.
    if (carry.is_null()) {
        // A run starts from empty folders, or it would not repeat.
        for (const std::string& folder : {o.dataDir, o.cloudDir})
            if (!FileRemoval::RemoveAll(folder, "Monkey", "the run would not start from an empty game; not started"))
                return 1;
        std::error_code ec;
        fs::create_directories(o.cloudDir, ec);
        // The data folder may lie elsewhere (--data-dir): the script's folder is made on its own.
        fs::create_directories(o.monkeyOut, ec);
        std::ofstream header(scriptPath, std::ios::trunc);
        // Errors from making the folders are ignored above; a script folder that could not be made
        // shows up here.
        if (!header) {
            std::cerr << "shadow-riser: cannot write " << scriptPath << "\n";
            return 1;
        }
        header << "# monkey seed " << *o.seed << ", "
               << (o.monkeyRate > 0 ? Fixed(o.monkeyRate, 1) + " events a second" : std::string("mixed rates")) << ", "
               << *o.monkeyHours << " game hours\n"
               << "# replay: shadow-riser --headless --monkey-check --scene 1 --seed " << *o.seed << " --step "
               << StepText(o.step) << " --data-dir FRESH --cloud-dir FRESH-cloud --script THIS\n"
               << "# seed " << *o.seed << "\n# step " << StepText(o.step) << "\n";
    }
    if (!Boot(o)) return 1;
    // Links the monkey taps are logged and reported as opened.
    engine::Application::SetOpenURLHandler([](const std::string& url) {
        engine::Log::Info("OpenURL " + url);
        return true;
    });
    int code = 0;
    {
        // The inner block destroys the monkey and its session before Shutdown takes the engine
        // down.
        Monkey monkey(o, scriptPath, carry);
        code = monkey.Run();
    }
    engine::Application::SetOpenURLHandler(nullptr);
    Shutdown();
    return code;
}

// ---- the shrinker ----

namespace {

struct MonkeyScript {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> events;  // each with its "# event" line first
};

MonkeyScript ReadMonkeyScript(std::istream& in) {
    MonkeyScript s;
    std::string line;
    while (std::getline(in, line)) {
        // The mark opens a new block and is itself stored as its first line. Lines before the
        // first mark form the header.
        if (line.rfind(kEventMark, 0) == 0) s.events.emplace_back();
        (s.events.empty() ? s.header : s.events.back()).push_back(line);
    }
    return s;
}

std::string HeaderValue(const MonkeyScript& s, const std::string& key) {
    for (const std::string& line : s.header)
        if (line.rfind("# " + key + " ", 0) == 0) return line.substr(key.size() + 3);
    return "";
}

class Shrinker {
public:
    Shrinker(const Options& o, MonkeyScript s) : options(o), script(std::move(s)) {
        // Trials start this same executable, found through the Linux proc link.
        exe = fs::read_symlink("/proc/self/exe").string();
        work = options.monkeyShrink + ".work";
        const std::string seedText = HeaderValue(script, "seed");
        // A seed on the command line wins over the script's, while for the step the script's own
        // value wins.
        seed = options.seed ? std::to_string(*options.seed) : (seedText.empty() ? "1" : seedText);
        const std::string stepText = HeaderValue(script, "step");
        step = stepText.empty() ? StepText(options.step) : stepText;
    }

    // The name of the invariant the events break, or "" when all hold.
    std::string Trial(const std::vector<size_t>& keep, int slot) const {
        // Each slot has its own folder, so trials that run side by side do not share saves, script
        // or output.
        const fs::path dir = fs::path(work) / ("t" + std::to_string(slot));
        // A trial in a folder of an earlier one would not test these events alone.
        if (!FileRemoval::RemoveAll(dir.string(), "Monkey shrink", "this trial is counted as not breaking")) return "";
        std::error_code ec;
        fs::create_directories(dir / "cloud", ec);
        {
            // The block closes the file, so the script is complete on disk before the child
            // process reads it.
            std::ofstream out(dir / "script.txt");
            for (size_t i : keep)
                for (const std::string& line : script.events[i]) out << line << "\n";
        }
        const std::string cmd = "SR_LOG_QUIET=1 SDL_AUDIODRIVER=dummy '" + exe +
                                "' --headless --monkey-check" + (options.monkeyKnown ? " --monkey-known" : "") +
                                " --scene 1 --seed " + seed + " --step " + step +
                                " --data-dir '" + (dir / "data").string() + "' --cloud-dir '" + (dir / "cloud").string() +
                                "' --script '" + (dir / "script.txt").string() + "' > '" + (dir / "out.txt").string() +
                                "' 2>&1";
        const int status = std::system(cmd.c_str());
        // A replay that crashes, fails to start or ends with another code counts as not breaking.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 4) return "";
        std::ifstream out(dir / "out.txt");
        std::string line;
        const std::string mark = "monkey: invariant broken: ";
        while (std::getline(out, line))
            if (auto at = line.find(mark); at != std::string::npos) {
                const std::string rest = line.substr(at + mark.size());
                // From "monkey: invariant broken: gold: too low" this returns "gold". The detail
                // is dropped, as its numbers may differ between trials.
                return rest.substr(0, rest.find(':'));
            }
        return "";
    }

    int Run() {
        std::vector<size_t> keep(script.events.size());
        for (size_t i = 0; i < keep.size(); ++i) keep[i] = i;
        // The full script must break something first. Later trials count only if they break this
        // same invariant, so the search cannot drift to a different fault.
        target = Trial(keep, 0);
        if (target.empty()) {
            std::cerr << "monkey: " << options.monkeyShrink << " breaks no invariant when replayed\n";
            return 1;
        }
        std::cerr << "monkey: " << keep.size() << " events break " << target << "; shrinking\n";
        const int jobs = 6;
        // First the cheap cut: a new process starts from what is saved, and often what broke needs
        // only the events of the last few processes. The shortest tail after a restart that still
        // breaks it is kept.
        std::vector<size_t> restarts;
        for (size_t i = 0; i < script.events.size(); ++i)
            for (const std::string& line : script.events[i])
                if (line == "restart") restarts.push_back(i);
        // Latest restart first gives the shortest tail first. With 100 events and restarts at 40
        // and 90, the tails hold 9 and 59 events.
        std::reverse(restarts.begin(), restarts.end());
        for (size_t batch = 0; batch < restarts.size(); batch += jobs) {
            std::vector<std::vector<size_t>> tails;
            for (size_t r = batch; r < std::min(restarts.size(), batch + jobs); ++r)
                tails.emplace_back(keep.begin() + static_cast<long>(restarts[r]) + 1, keep.end());
            std::vector<std::future<std::string>> runs;
            for (size_t i = 0; i < tails.size(); ++i)
                runs.push_back(std::async(std::launch::async, [this, &tails, i] { return Trial(tails[i], static_cast<int>(i) + 1); }));
            std::optional<size_t> found;
            // get() stands before the test of found, so all runs of the batch are waited for and
            // their folders are free for the next batch. The lowest index wins, which is the
            // shortest tail.
            for (size_t i = 0; i < runs.size(); ++i)
                if (runs[i].get() == target && !found) found = i;
            if (found) {
                keep = tails[*found];
                std::cerr << "monkey: the " << keep.size() << " events after a restart still break " << target << "\n";
                break;
            }
        }
        size_t n = 2;
        while (keep.size() >= 2) {
            // Rounded up, so the chunks cover the whole list: 10 events with n = 4 make chunks of
            // 3, 3, 3 and 1. Each candidate is the list without one of them.
            const size_t chunk = (keep.size() + n - 1) / n;
            std::vector<std::vector<size_t>> candidates;
            for (size_t start = 0; start < keep.size(); start += chunk) {
                std::vector<size_t> c(keep.begin(), keep.begin() + static_cast<long>(start));
                c.insert(c.end(), keep.begin() + static_cast<long>(std::min(keep.size(), start + chunk)), keep.end());
                candidates.push_back(std::move(c));
            }
            std::optional<size_t> found;
            for (size_t batch = 0; batch < candidates.size() && !found; batch += jobs) {
                std::vector<std::future<std::string>> runs;
                for (size_t i = batch; i < std::min(candidates.size(), batch + jobs); ++i)
                    runs.push_back(std::async(std::launch::async, [this, &candidates, i, batch] {
                        return Trial(candidates[i], static_cast<int>(i - batch) + 1);
                    }));
                for (size_t i = 0; i < runs.size(); ++i)
                    if (runs[i].get() == target && !found) found = batch + i;
            }
            if (found) {
                keep = candidates[*found];
                // One chunk is gone, so one fewer keeps the chunks at about the same size.
                n = std::max<size_t>(n - 1, 2);
                std::cerr << "monkey: " << keep.size() << " events still break " << target << "\n";
            } else {
                // Here each chunk was a single event and none could be spared, so the search ends.
                // Otherwise the chunks are halved and tried again.
                if (n >= keep.size()) break;
                n = std::min(n * 2, keep.size());
            }
        }
        const std::string outPath = options.monkeyShrink + ".shrunk.txt";
        std::ofstream out(outPath, std::ios::trunc);
        // The header goes along with its seed and step, and the added line stands before the first
        // mark, so the result can itself be read and shrunk again.
        for (const std::string& line : script.header) out << line << "\n";
        out << "# shrunk: " << keep.size() << " of " << script.events.size() << " events still break " << target << "\n";
        for (size_t i : keep)
            for (const std::string& line : script.events[i]) out << line << "\n";
        std::cout << "monkey: " << keep.size() << " of " << script.events.size() << " events break " << target
                  << "; written to " << outPath << "\n";
        FileRemoval::RemoveAll(work, "Monkey shrink", "its trial folders stay behind");
        return 0;
    }

private:
    const Options& options;
    MonkeyScript script;
    std::string exe, work, seed, step, target;
};

}  // namespace

// Returns 2 when the script cannot be read, 1 when its replay breaks nothing and 0 when the
// shortened script has been written.
int ShrinkMonkeyScript(const Options& options) {
    std::ifstream in(options.monkeyShrink);
    if (!in) {
        std::cerr << "shadow-riser: cannot read " << options.monkeyShrink << "\n";
        return 2;
    }
    Shrinker shrinker(options, ReadMonkeyScript(in));
    return shrinker.Run();
}

}  // namespace app
