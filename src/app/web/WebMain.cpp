// The game in a browser page. The page's address gives the options (?seed=N&lang=en&scene=1&cheats
// &banner-url=...&script=...); the persistent folder is read from IndexedDB before the game boots,
// then the browser's animation frames drive the frame loop. The page (and the browser tests) can run
// the headless runner's script commands and read the state document through the exported calls.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Boot.h"
#include "app/ObjectPath.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/Session.h"
#include "app/StateDump.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/web/WebPage.h"
#include "engine/widgets/Canvas.h"

namespace {

constexpr const char* kPersistentFolder = "/data";

app::Options options;
std::unique_ptr<app::Session> session;
double lastFrame = 0;

// A copy of a C string the page frees with sr_web_free.
char* Give(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

std::string Param(const std::string& query, const std::string& name, bool& present) {
    present = false;
    std::istringstream in(query);
    std::string pair;
    while (std::getline(in, pair, '&')) {
        const size_t eq = pair.find('=');
        if (pair.substr(0, eq) != name) continue;
        present = true;
        return eq == std::string::npos ? "" : pair.substr(eq + 1);
    }
    return "";
}

// The page's address options (already percent-decoded by the page, one per argument "name=value").
void ReadOptions(int argc, char** argv) {
    std::string query;
    for (int i = 1; i < argc; ++i) query += std::string(i > 1 ? "&" : "") + argv[i];
    bool has = false;
    if (std::string v = Param(query, "seed", has); has) options.seed = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
    if (std::string v = Param(query, "lang", has); has) options.lang = v;
    if (std::string v = Param(query, "scene", has); has) options.scene = std::atoi(v.c_str());
    Param(query, "cheats", has);
    options.cheats = has;
    if (std::string v = Param(query, "banner-url", has); has) options.bannerUrl = v;
    options.dataDir = kPersistentFolder;
}

void FrameOfPage() {
    const double now = emscripten_get_now() / 1000.0;
    double dt = lastFrame > 0 ? now - lastFrame : 1.0 / 60.0;
    lastFrame = now;
    // A tab that was in the background comes back with one ordinary long frame.
    if (dt > 0.1) dt = 0.1;
    engine::App::Frame(static_cast<float>(dt));
    engine::web::MirrorClipboard();
}

void Frame() { engine::web::RunFromPage("a frame", FrameOfPage); }

int RunCommands(const std::string& text, std::string& output) {
    app::ScriptParse script = app::ParseScript(text);
    if (!script.ok()) {
        output = script.error;
        return 2;
    }
    std::ostringstream captured;
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    int code = 0;
    for (const app::ScriptCommand& c : script.commands) {
        if ((code = session->Execute(c)) != 0) break;
        if (session->quit) break;
    }
    std::cout.rdbuf(old);
    output = captured.str();
    return code;
}

void Start() {
    if (!app::Boot(options)) {
        engine::Log::Error("The game cannot start in this page");
        return;
    }
    engine::Application::SetOpenURLHandler([](const std::string& url) {
        app::RecordOpenedAddress(url);
        return engine::web::OpenInNewTab(url);
    });
    engine::web::InstallPageHandlers();
    session = std::make_unique<app::Session>(options);
    session->EnsureStarted();
    EM_ASM({ if (Module.srStarted) Module.srStarted(); });
    emscripten_set_main_loop(Frame, 0, 0);
}

// Where the object the runner's path names sits on the screen (sr_web_object_point).
std::string ObjectPoint(const char* path) {
    engine::Json result;
    if (!session) return R"({"error": "the game has not started"})";
    engine::Canvas::UpdateLayouts();
    std::string error;
    engine::GameObject* target = app::FindByPath(path, error);
    if (target) {
        app::ScrollIntoView(target);
        if (auto p = app::ScreenCentre(target)) {
            result["x"] = p->x;
            result["y"] = p->y;
        } else {
            error = "it has no place on the screen";
        }
    }
    if (!error.empty()) result["error"] = error;
    return result.dump();
}

}  // namespace

extern "C" {

// Runs script commands (the headless runner's, one a line) now, between two frames of the page.
// Gives {"code": N, "output": "..."} (dump - writes into output); free it with sr_web_free.
EMSCRIPTEN_KEEPALIVE char* sr_web_run_script(const char* text) {
    char* out = nullptr;
    engine::web::RunFromPage("a script from the page", [&] {
        engine::Json result;
        if (!session) {
            result["code"] = 1;
            result["output"] = "the game has not started";
        } else {
            std::string output;
            result["code"] = RunCommands(text, output);
            result["output"] = output;
        }
        out = Give(result.dump());
    });
    return out;
}

// The state document, as `dump` writes it; free it with sr_web_free.
EMSCRIPTEN_KEEPALIVE char* sr_web_state() {
    char* out = nullptr;
    engine::web::RunFromPage("the state document", [&] {
        if (!session) {
            out = Give("null");
            return;
        }
        engine::Canvas::UpdateLayouts();
        out = Give(app::BuildStateDocument().dump());
    });
    return out;
}

// Where the object the runner's path names sits on the screen, {"x": .., "y": ..} in reference
// pixels (origin bottom-left), scrolled into view first as tap-object does; {"error": ..} when the
// path names nothing or several objects. For touches from outside the page (the browser tests).
EMSCRIPTEN_KEEPALIVE char* sr_web_object_point(const char* path) {
    char* out = nullptr;
    engine::web::RunFromPage("an object's point", [&] { out = Give(ObjectPoint(path)); });
    return out;
}

EMSCRIPTEN_KEEPALIVE void sr_web_free(char* text) { std::free(text); }

}

int main(int argc, char** argv) {
    engine::web::InstallTerminateHandler();
    engine::web::RunFromPage("the start", [&] {
        ReadOptions(argc, argv);
        engine::web::MountPersistentFolder(kPersistentFolder, &Start);
    });
    return 0;
}
