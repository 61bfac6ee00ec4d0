// Exceptions in the browser build, in a page of their own (scripts/web/test_web.py opens it): the
// places the engine catches (listeners, routines, the JSON parse, deferred work) catch in the
// browser as on the desktop, destructors run on the way, and an exception that nothing catches
// stops the page with one clear line instead of running on. The checks' results are in
// window.srChecks ({name: "" or what went wrong}); sr_test_escape(how) lets one exception escape.
#include <emscripten/emscripten.h>

#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/web/WebPage.h"
#include "engine/widgets/UIEvent.h"

namespace {

using engine::Routine;

constexpr float kStep = 1.0f / 60.0f;

// Shared by the routine that adds to it and the check that clears and counts it, so only one such
// check can use it at a time.
std::vector<std::string> trace;

// Counts the destructors that ran.
struct Counted {
    int* count;
    ~Counted() { ++*count; }
};

class Runner : public engine::Component {
public:
    // Waits one step before it throws, so the exception comes out while the scheduler resumes the
    // routine and not inside StartRoutine, where the caller would meet it.
    Routine Throws() {
        co_await engine::NextStep();
        throw std::runtime_error("routine bug");
    }
    Routine Ticks() {
        for (;;) {
            trace.push_back("tick");
            co_await engine::NextStep();
        }
    }
};

// Only error lines count, so the same text logged at a lower level does not satisfy a check.
bool Logged(const std::vector<engine::LogLine>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.level == engine::LogLevel::Error && l.text.find(part) != std::string::npos) return true;
    return false;
}

// Kept out of line, like Middle, so that the exception has to cross real calls. Inlined, the
// frames it unwinds could disappear.
[[gnu::noinline]] void Deepest(int* count) {
    Counted c{count};
    throw std::out_of_range("deep");
}
[[gnu::noinline]] void Middle(int* count) {
    Counted c{count};
    // Longer than strings usually hold in place, so unwinding also has heap memory to release
    // here.
    std::string grows(64, 'x');
    Deepest(count);
    grows += "never";
}

std::string ThrowsThroughFrames() {
    int count = 0;
    try {
        Counted outer{&count};
        Middle(&count);
    } catch (const std::out_of_range& e) {
        if (std::string(e.what()) != "deep") return std::string("caught with the text ") + e.what();
        // The handler runs after the try block is unwound, so all three are due: the one in
        // Deepest, the one in Middle and the outer one.
        return count == 3 ? "" : "destructors run on the way: " + std::to_string(count) + " of 3";
    }
    return "not caught";
}

std::string ListenerThrows() {
    engine::UIEvent<> event;
    std::vector<std::string> calls;
    // The throwing listener sits between two others, so a missing "c" shows that the exception cut
    // the call short.
    event.AddListener([&] { calls.push_back("a"); });
    event.AddListener([] { throw std::runtime_error("listener bug"); });
    event.AddListener([&] { calls.push_back("c"); });
    engine::Log::StartCapture();
    event.Invoke();
    const auto lines = engine::Log::StopCapture();
    if (calls != std::vector<std::string>{"a", "c"}) return "the other listeners did not all run";
    return Logged(lines, "listener bug") ? "" : "no error line names the listener's exception";
}

std::string RoutineThrows() {
    engine::GameObject* go = engine::GameObject::Create("Runner");
    auto* runner = go->AddComponent<Runner>();
    trace.clear();
    runner->StartRoutine(runner->Throws());
    runner->StartRoutine(runner->Ticks());
    engine::Log::StartCapture();
    // Three frames give four ticks, because a routine runs up to its first wait when it is started
    // and then once for each frame.
    for (int i = 0; i < 3; ++i) engine::App::Frame(kStep);
    const auto lines = engine::Log::StopCapture();
    // Both numbers are taken before the object is destroyed, as the endless routine belongs to it.
    // The count covers the whole scheduler, so the check needs no other routine to be running.
    const int running = engine::RoutineScheduler::RunningCount();
    const size_t ticks = trace.size();
    engine::GameObject::Destroy(go);
    engine::App::Frame(kStep);
    if (!Logged(lines, "routine bug")) return "no error line names the routine's exception";
    if (ticks != 4) return "the other routine ran " + std::to_string(ticks) + " times, not 4";
    return running == 1 ? "" : std::to_string(running) + " routines run on, not 1";
}

std::string BadJson() {
    engine::Log::StartCapture();
    // The closing brace is missing, so the text ends too early. The name passed with it has to
    // turn up in the error line.
    const auto parsed = engine::ParseJson("{\"gold\": 1", "a test document");
    const auto lines = engine::Log::StopCapture();
    if (parsed) return "the broken text parsed";
    return Logged(lines, "a test document: not valid JSON") ? "" : "no error line names the document";
}

std::string DeferredWorkThrows() {
    // Deferred work runs inside get() on the calling thread, so this needs no thread support, and
    // its exception is stored and thrown again from there.
    std::future<int> job = std::async(std::launch::deferred, []() -> int { throw std::length_error("in the work"); });
    try {
        (void)job.get();
    } catch (const std::length_error& e) {
        return std::string(e.what()) == "in the work" ? "" : std::string("caught with the text ") + e.what();
    } catch (...) {
        // Reached when an exception arrives but has lost its type on the way, which is reported
        // apart from none arriving.
        return "caught as another type";
    }
    return "get() did not throw";
}

std::string AnyValueAndRethrow() {
    try {
        try {
            throw 7;
        } catch (...) {
            throw;
        }
    } catch (int v) {
        return v == 7 ? "" : "the value changed";
    }
    return "not caught";
}

// Copies the text out of the program's memory before parsing it, so the buffer need only live
// until the call returns.
EM_JS(void, Report, (const char* json), { window.srChecks = JSON.parse(UTF8ToString(json)); });
// The growing number lets the page tell whether frames are still being run, for instance after an
// exception has escaped.
EM_JS(void, Tick, (), { window.srTicks = (window.srTicks || 0) + 1; });

void Frame() {
    engine::web::RunFromPage("a frame", [] { Tick(); });
}

[[gnu::noinline]] void Throw(const char* what) { throw std::runtime_error(what); }
// An exception that meets noexcept ends in std::terminate before any outer handler sees it, so
// this path reaches the terminate handler and not a catch around the call.
void CannotPassItOn() noexcept { Throw("through a function that lets none through"); }

}  // namespace

extern "C" {

// how 0: an exception escapes a call from the page; how 1: one meets a noexcept function.
EMSCRIPTEN_KEEPALIVE void sr_test_escape(int how) {
    engine::web::RunFromPage("the test's call", [how] {
        // Throwing leaves the function, so the line below runs only for the other values of how.
        if (how == 0) Throw("escaped on purpose");
        CannotPassItOn();
    });
}

}

int main() {
    // Installed before anything else, so an exception that escapes during the checks is reported
    // as well.
    engine::web::InstallTerminateHandler();
    engine::web::RunFromPage("the start", [] {
        const std::vector<std::pair<const char*, std::function<std::string()>>> checks = {
            {"a throw passes through frames and their destructors run", ThrowsThroughFrames},
            {"a listener that throws is logged and the others run", ListenerThrows},
            {"a routine that throws ends with an error line and the others run on", RoutineThrows},
            {"broken JSON text is an error line, not an exception", BadJson},
            {"an exception in deferred work comes out of get() as itself", DeferredWorkThrows},
            {"catch (...) takes any value and throw; passes it on", AnyValueAndRethrow},
        };
        engine::Json results = engine::Json::object();
        for (const auto& [name, check] : checks) results[name] = check();
        Report(results.dump().c_str());
        // A rate of 0 leaves the timing to the browser's animation frames. The last 0 makes the
        // call return, so main ends normally while the page goes on calling Frame.
        emscripten_set_main_loop(Frame, 0, 0);
    });
    return 0;
}
