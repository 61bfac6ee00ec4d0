// What the page gives the engine beyond SDL: the persistent folder in the browser's IndexedDB, the
// browser's back button, the tab going to the background, new tabs, and the system clipboard.
#pragma once

#include <exception>
#include <string>

namespace engine::web {

// Mounts the persistent folder at `path` on IndexedDB and reads what it holds; `ready` runs once
// the files are there (later, from the browser's event loop).
void MountPersistentFolder(const std::string& path, void (*ready)());
// Copies every file of the persistent folder changed since the last copy to IndexedDB, in one
// transaction (all of them land or none); a copy asked for while one runs follows it.
void SyncPersistentFolder();
// The browser's back button and Escape as the back key, the tab hidden as the app paused (the
// folder is copied then), the page closed as a last copy.
void InstallPageHandlers();
// Opens the address in a new tab (an address already escaped by Application::OpenURL).
bool OpenInNewTab(const std::string& url);
// Once a frame: a text the game put on the clipboard goes to the system's clipboard.
void MirrorClipboard();

// Ends the page for good (as an uncaught exception ends the desktop game): an error line naming
// `where` and `why`, the page's onAbort told, no frame or call from the page runs game code again.
[[noreturn]] void StopPage(const std::string& where, const std::string& why);
// std::terminate (an exception reached a function that lets none through) as StopPage, once: the
// default one would loop in the browser's exception instructions.
void InstallTerminateHandler();
// Runs one call of the page into the game (main, a frame, an exported function): an exception that
// escapes it stops the page. Only where the page calls in, with no game code below on the stack.
template <class Work>
void RunFromPage(const char* where, Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        StopPage(where, e.what());
    } catch (...) {
        StopPage(where, "an exception that is not a std::exception");
    }
}

}  // namespace engine::web
