/*
 * Finds the application's folders, reads and writes files, and wraps a few desktop calls. Folder
 * paths are worked out on first request and kept in one mutex-guarded Paths until a setter changes
 * them. Whole-file reads share ReadBounded, while WriteAllText fills a temporary and renames it
 * over the target. OpenURL checks the scheme, escapes the address and passes it to the installed
 * handler, or to SpawnBrowser if there is none. Clipboard calls do nothing until SDL video is up.
 * File and address failures come back as false or nullopt.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

#include <SDL.h>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

// POSIX leaves this declaration to the program; SpawnBrowser passes it on so that the child gets
// this process's environment.
extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

// An empty optional means the path is not worked out yet. persistentReady is true only once the
// current persistent folder has been created. Hold the mutex for any access.
struct Paths {
    std::mutex mutex;
    std::optional<std::string> data;
    std::optional<std::string> persistent;
    bool persistentReady = false;
};

// A function-local static is built on first use, so the paths work even when asked for during
// static initialisation.
Paths& GetPaths() {
    static Paths paths;
    return paths;
}

bool keepAwake = false;

// Unset and empty variables look the same to callers, as constructing a string from null is not
// allowed.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string DefaultDataPath() {
    // A non-empty SR_ASSETS wins without a check that the folder exists. The error_code form below
    // keeps a failed lookup from throwing.
    if (std::string fromEnv = Env("SR_ASSETS"); !fromEnv.empty()) return fromEnv;
    std::error_code ec;
    if (fs::is_directory(SR_SOURCE_ASSETS, ec)) return SR_SOURCE_ASSETS;
    return SR_INSTALL_ASSETS;
}

std::string HomeFolder() {
    if (std::string home = Env("HOME"); !home.empty()) return home;
    // No HOME under some service managers: ask the user database.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

std::string DefaultPersistentPath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/shadow-riser";
    return HomeFolder() + "/.local/share/shadow-riser";
}

// Reads errno as it stands, so call it before anything else can change it.
std::string ErrnoText() { return std::strerror(errno); }

// Reads to the end instead of trusting the size from stat: files under /proc report 0 and a
// file can grow while read. One byte past the limit is enough to know it is too big.
std::optional<std::string> ReadBounded(const std::string& path, std::size_t maxBytes) {
    std::optional<RegularFile> file = RegularFile::Open(path, RegularFile::Mode::Read);
    if (!file) return std::nullopt;
    const int fd = file->descriptor();
    std::string data;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A signal can interrupt a read before any data arrives; that is no failure, so the read
        // is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            Log::Error("Cannot read " + path + ": " + ErrnoText());
            return std::nullopt;
        }
        if (got == 0) break;
        // Tested before appending, so data never grows past the limit and a file of exactly
        // maxBytes passes. With a limit of 100000, a first chunk of 65536 fits and a further 34465
        // makes 100001, which is refused.
        if (data.size() + static_cast<std::size_t>(got) > maxBytes) {
            Log::Error("Cannot read " + path + ": larger than the limit of " + std::to_string(maxBytes) +
                       " bytes");
            return std::nullopt;
        }
        data.append(chunk, static_cast<std::size_t>(got));
    }
    return data;
}

bool WriteFully(int fd, std::string_view text) {
    // One write may take only part of the text, so the rest is offered again: if 4 of 10 bytes go
    // out, the next call gets the last 6. Empty text succeeds without a write.
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Makes the rename itself survive a power cut; failure here loses nothing already written.
void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent, which means the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A short, printable excerpt for log lines: untrusted text must not forge extra lines.
std::string Excerpt(const std::string& text) {
    std::string out = text.substr(0, 120);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return out;
}

bool HasWebScheme(const std::string& url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// Percent-encodes what a browser or xdg-open could misread (spaces, quotes, non-ASCII);
// nullopt for control characters, which no honest address contains.
std::optional<std::string> EscapeUrl(const std::string& url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return std::nullopt;
        // A percent sign is left alone, so escapes already in the address are not encoded twice. A
        // space, 0x20, splits into digits 2 and 0 and becomes %20. strchr would also match a zero
        // byte, but the test above has already turned that away.
        if (byte > 0x7F || std::strchr(" \"<>\\^`{|}", c) != nullptr) {
            out += '%';
            out += kHex[byte >> 4u];
            out += kHex[byte & 15u];
        } else {
            out += c;
        }
    }
    return out;
}

std::mutex& OpenHandlerMutex() {
    static std::mutex m;
    return m;
}

// Take OpenHandlerMutex before reading or replacing the handler.
std::function<bool(const std::string&)>& OpenHandler() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}

bool SpawnBrowser(const std::string& url) {
#ifdef __ANDROID__
    return SDL_OpenURL(url.c_str()) == 0;
#else
    // An argument vector, never a shell: the address cannot run commands whatever it holds.
    char program[] = "xdg-open";
    // argv wants writable char pointers, hence the local copies of the program name and the
    // address.
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error code instead of relying on errno, so the message is made from
    // rc. A true result means that xdg-open was started, not that a page opened.
    const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error(std::string("OpenURL: cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // Reap it without blocking the frame; xdg-open returns as soon as the browser is asked.
    std::thread([pid] {
        int status = 0;
        // Without a wait the finished child would stay as a zombie. The loop only repeats when a
        // signal interrupts the wait.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

}  // namespace

std::string Application::dataPath() {
    Paths& p = GetPaths();
    std::lock_guard lock(p.mutex);
    if (!p.data) p.data = DefaultDataPath();
    // The copy is made before the lock is released, so a later SetDataPath cannot change what the
    // caller holds.
    return *p.data;
}

void Application::SetDataPath(const std::string& path) {
    Paths& p = GetPaths();
    std::lock_guard lock(p.mutex);
    if (path.empty()) p.data.reset();
    else p.data = path;
}

std::string Application::persistentDataPath() {
    Paths& p = GetPaths();
    std::lock_guard lock(p.mutex);
    if (!p.persistent) p.persistent = DefaultPersistentPath();
    // A failed creation leaves the flag false, so the next call tries again; the path is returned
    // either way.
    if (!p.persistentReady) {
        std::error_code ec;
        fs::create_directories(*p.persistent, ec);
        if (ec) Log::Error("Cannot create the data folder " + *p.persistent + ": " + ec.message());
        else p.persistentReady = true;
    }
    return *p.persistent;
}

void Application::SetPersistentDataPath(const std::string& path) {
    Paths& p = GetPaths();
    std::lock_guard lock(p.mutex);
    if (path.empty()) p.persistent.reset();
    else p.persistent = path;
    // The new folder may not exist yet, so the next persistentDataPath call must create it.
    p.persistentReady = false;
}

std::optional<std::vector<uint8_t>> Application::ReadAllBytes(const std::string& path, std::size_t maxBytes) {
    std::optional<std::string> text = ReadBounded(path, maxBytes);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<std::string> Application::ReadAllText(const std::string& path, std::size_t maxBytes) {
    return ReadBounded(path, maxBytes);
}

bool Application::AppendText(const std::string& path, std::string_view text) {
    std::optional<RegularFile> file = RegularFile::Open(path, RegularFile::Mode::Append);
    if (!file) return false;
    if (!WriteFully(file->descriptor(), text)) {
        Log::Error("Cannot append to " + path + ": " + ErrnoText());
        return false;
    }
    return true;
}

bool Application::WriteAllText(const std::string& path, std::string_view text) {
    const fs::path target(path);
    std::error_code ec;
    // An error here is not reported on its own: if the folder is still missing, the open below
    // fails and logs it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The process id keeps two processes writing the same file off each other's temporary.
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    // The temporary sits beside the target because rename cannot cross file systems. O_TRUNC
    // clears a leftover of the same name.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write " + path + ": " + ErrnoText());
        return false;
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the final
    // name on an incomplete file.
    const bool written = WriteFully(fd, text) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno.
    const std::string writeError = ErrnoText();
    ::close(fd);
    // Rename swaps the file in one step, so readers see the old content or the new, never a
    // mixture. On failure the old target stays and the temporary is removed.
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot write " + path + ": " + (written ? ErrnoText() : writeError));
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

// Android compilers define __linux__ as well, so Android has to be tested first.
std::string Application::platform() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Unknown";
#endif
}

bool Application::OpenURL(const std::string& url) {
    if (!HasWebScheme(url)) {
        Log::Warning("OpenURL: refused \"" + Excerpt(url) + "\": only http and https addresses are opened");
        return false;
    }
    std::optional<std::string> escaped = EscapeUrl(url);
    if (!escaped) {
        Log::Warning("OpenURL: refused an address with control characters");
        return false;
    }
    std::function<bool(const std::string&)> handler;
    {
        // The handler is copied under the lock and called after it is released, so it may itself
        // call SetOpenURLHandler without a deadlock.
        std::lock_guard lock(OpenHandlerMutex());
        handler = OpenHandler();
    }
    if (handler) return handler(*escaped);
    return SpawnBrowser(*escaped);
}

void Application::SetOpenURLHandler(std::function<bool(const std::string&)> handler) {
    std::lock_guard lock(OpenHandlerMutex());
    OpenHandler() = std::move(handler);
}

void Application::SetKeepScreenOn(bool keepOn) {
    // Stored before the video check so that keepScreenOn reports the wish even when SDL cannot act
    // on it yet.
    keepAwake = keepOn;
    // Before video is up there is nothing to tell; the media layer applies the flag at start.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (keepOn) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

bool Application::keepScreenOn() { return keepAwake; }

}  // namespace engine

namespace engine {

bool Application::SetClipboardText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("Application: the clipboard cannot be written: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::optional<std::string> Application::GetClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return std::nullopt;
    // SDL allocates this buffer for the caller, so it is copied and then handed back to SDL_free.
    char* raw = SDL_GetClipboardText();
    if (!raw) return std::nullopt;
    std::string text(raw);
    SDL_free(raw);
    return text;
}

}  // namespace engine
