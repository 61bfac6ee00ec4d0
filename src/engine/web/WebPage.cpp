#include "engine/web/WebPage.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"

#include <exception>
#include <utility>

extern "C" void sr_web_library_deps();

namespace engine::web {

namespace {

void (*onReady)() = nullptr;
std::string lastClipboard;
// Frames the back key stays down (pressed by the page, released a frame later).
int backFrames = 0;

EM_JS(void, JsMount, (const char* path), {
    var dir = UTF8ToString(path);
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
    FS.syncfs(true, function(err) {
        if (err) console.warn("shadow-riser: the saved files cannot be read: " + err);
        Module._sr_web_mounted();
    });
});

EM_JS(void, JsSync, (), {
    var s = Module.srSync || (Module.srSync = {busy: false, again: false});
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    var run = function() {
        s.again = false;
        FS.syncfs(false, function(err) {
            if (err) console.warn("shadow-riser: the saved files cannot be stored: " + err);
            if (s.again) { run(); return; }
            s.busy = false;
            Module.srSyncCount = (Module.srSyncCount || 0) + 1;
        });
    };
    run();
});

EM_JS(void, JsInstall, (), {
    // The back button steps back from a state of our own, which is put back each time.
    history.pushState({shadowRiser: 1}, "");
    window.addEventListener("popstate", function() {
        history.pushState({shadowRiser: 1}, "");
        Module._sr_web_back();
    });
    document.addEventListener("visibilitychange", function() {
        Module._sr_web_visibility(document.hidden ? 1 : 0);
    });
    window.addEventListener("pagehide", function() { Module._sr_web_visibility(1); });
    // A copy every few seconds as well: files the game writes outside the preference store.
    setInterval(function() { Module._sr_web_sync(); }, 3000);
    // The system clipboard text, where the browser lets the page read it, on each press.
    var readClipboard = function() {
        if (!navigator.clipboard || !navigator.clipboard.readText || !navigator.permissions) return;
        navigator.permissions.query({name: "clipboard-read"}).then(function(p) {
            if (p.state !== "granted") return;
            navigator.clipboard.readText().then(function(t) {
                var n = lengthBytesUTF8(t) + 1, ptr = _malloc(n);
                stringToUTF8(t, ptr, n);
                Module._sr_web_paste(ptr);
                _free(ptr);
            }, function() {});
        }, function() {});
    };
    window.addEventListener("pointerdown", readClipboard, true);
    window.addEventListener("paste", function(e) {
        var t = e.clipboardData ? e.clipboardData.getData("text/plain") : "";
        var n = lengthBytesUTF8(t) + 1, ptr = _malloc(n);
        stringToUTF8(t, ptr, n);
        Module._sr_web_paste(ptr);
        _free(ptr);
    });
});

// emscripten's abort: the runtime marks itself ended (later frames and callbacks do nothing) and
// calls Module.onAbort; it throws to the page's caller.
EM_JS(void, JsAbort, (const char* what), { abort(UTF8ToString(what)); });

[[noreturn]] void OnTerminate() {
    static bool stopping = false;
    // JsAbort's throw meets the terminate path of the function that let no exception through and
    // comes back here: the second time ends at once (a trap no handler catches).
    if (!stopping) {
        stopping = true;
        StopPage("a function that lets no exception through", "std::terminate");
    }
    __builtin_trap();
}

EM_JS(int, JsOpen, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
});

EM_JS(void, JsCopy, (const char* text), {
    var t = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(t).catch(function(e) { console.warn("shadow-riser: the clipboard refused: " + e); });
});

}  // namespace

void MountPersistentFolder(const std::string& path, void (*ready)()) {
    onReady = ready;
    sr_web_library_deps();
    JsMount(path.c_str());
}

void SyncPersistentFolder() { JsSync(); }

void InstallPageHandlers() { JsInstall(); }

bool OpenInNewTab(const std::string& url) {
    Log::Info("OpenURL " + url + " (a new tab)");
    return JsOpen(url.c_str()) != 0;
}

void MirrorClipboard() {
    if (backFrames > 0 && --backFrames == 0) Input::InjectKey(KeyCode::Escape, false);
    if (!SDL_HasClipboardText()) return;
    char* raw = SDL_GetClipboardText();
    if (!raw) return;
    std::string text(raw);
    SDL_free(raw);
    if (text == lastClipboard) return;
    lastClipboard = text;
    JsCopy(text.c_str());
}

void StopPage(const std::string& where, const std::string& why) {
    const std::string line = "The game stopped: an exception escaped " + where + ": " + why;
    Log::Error(line);
    JsAbort(line.c_str());
    __builtin_trap();
}

void InstallTerminateHandler() { std::set_terminate(OnTerminate); }

}  // namespace engine::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void sr_web_mounted() {
    engine::web::RunFromPage("the start", [] {
        if (auto ready = std::exchange(engine::web::onReady, nullptr)) ready();
    });
}

EMSCRIPTEN_KEEPALIVE void sr_web_sync() {
    engine::web::RunFromPage("the copy to IndexedDB", [] { engine::web::SyncPersistentFolder(); });
}

EMSCRIPTEN_KEEPALIVE void sr_web_back() {
    engine::web::RunFromPage("the back key", [] {
        engine::Input::InjectKey(engine::KeyCode::Escape, true);
        engine::web::backFrames = 2;
    });
}

EMSCRIPTEN_KEEPALIVE void sr_web_visibility(int hidden) {
    engine::web::RunFromPage("the page's visibility", [hidden] {
        engine::App::SetApplicationPaused(hidden != 0);
        engine::web::SyncPersistentFolder();
    });
}

EMSCRIPTEN_KEEPALIVE void sr_web_paste(const char* text) {
    engine::web::RunFromPage("the paste", [text] {
        engine::web::lastClipboard = text;
        SDL_SetClipboardText(text);
    });
}

}
