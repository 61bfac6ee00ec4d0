#pragma once
// The application's folders, whole-file reads and writes, and the few platform calls the game
// makes (browser, screen saver). Paths are plain UTF-8 strings.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
public:
    // Biggest file a whole-file read accepts unless the caller says otherwise.
    static constexpr std::size_t kDefaultReadLimit = 64u << 20;

    // The packaged read-only data folder: $SR_ASSETS, else the source tree's assets/ when it
    // exists, else the installed share/shadow-riser.
    static std::string dataPath();
    // Replaces the data folder (the --assets flag); "" goes back to the default.
    static void SetDataPath(const std::string& path);
    // The writable per-user folder: $XDG_DATA_HOME/shadow-riser or ~/.local/share/shadow-riser,
    // created when first asked for.
    static std::string persistentDataPath();
    // Replaces the persistent folder (the --data-dir flag); "" goes back to the default.
    static void SetPersistentDataPath(const std::string& path);

    // The whole file; nullopt if missing (Debug line), not a regular file (Error line: a pipe or a
    // device is never opened, so the read never blocks), unreadable or over `maxBytes` (Error line).
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path,
                                                            std::size_t maxBytes = kDefaultReadLimit);
    // The whole file as bytes in a string, same rules as ReadAllBytes.
    static std::optional<std::string> ReadAllText(const std::string& path,
                                                  std::size_t maxBytes = kDefaultReadLimit);
    // Appends `text` in one write; creates the file, refuses anything but a regular file (one line).
    static bool AppendText(const std::string& path, std::string_view text);
    // Replaces the file atomically (temporary file, flush, rename); creates parent folders.
    static bool WriteAllText(const std::string& path, std::string_view text);

    // "Linux", "Android", "Windows", "macOS" or "Unknown".
    static std::string platform();
    // Opens an http or https address in the system browser; other schemes are refused.
    static bool OpenURL(const std::string& url);
    // Hands every address that OpenURL accepts (already escaped) to `handler` instead of the
    // browser: headless runs and tests record what would have opened. None restores the browser.
    static void SetOpenURLHandler(std::function<bool(const std::string&)> handler);

    // The system clipboard's text; false (nothing written / none read) where there is no
    // clipboard, as in headless runs, which use a file instead.
    static bool SetClipboardText(const std::string& text);
    static std::optional<std::string> GetClipboardText();

    // Keeps the display awake while set (applied to SDL once its video is up).
    static void SetKeepScreenOn(bool keepOn);
    static bool keepScreenOn();
};

}  // namespace engine
