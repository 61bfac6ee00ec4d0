#pragma once
// Plain-text log lines to stderr, to an optional log file, and to an in-memory capture for tests.
// Safe to call from any thread (HTTP workers log too). Every line is one line: control characters
// in the text (from a file, a message, a server) are written escaped, as \n, \t or \x1b.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Debug(const std::string& text);
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Lines below the threshold go nowhere but the capture. Default Info.
    static void SetLevel(LogLevel threshold);
    static LogLevel Level();
    // Off when SR_LOG_QUIET=1 was set at start-up; the file and the capture still get every line.
    static void SetStderrEnabled(bool enabled);
    // Appends to `path` (parent folders are created); each line is flushed at once.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // The capture records every line, whatever the threshold. Starting it clears earlier lines.
    static void StartCapture();
    static std::vector<LogLine> StopCapture();
    static std::vector<LogLine> Captured();
    static void ClearCapture();

    // Error lines kept for the test fixtures, whatever the threshold and the capture (off until
    // switched on; the test binaries switch it on at start). A fixture fails on any line no
    // declaration covers.
    static void SetErrorRecording(bool enabled);
    // Declares that error lines containing `fragment` are expected in the current test.
    static void ExpectError(std::string fragment);
    // Recorded error lines that no declaration covers.
    static std::vector<std::string> UndeclaredErrors();
    // Forgets the recorded lines and the declarations.
    static void ClearErrors();

    static const char* LevelName(LogLevel level);
    // `text` with its control characters shown: \n \r \t, \xHH for the other C0 ones and DEL,
    // \u00HH for the C1 ones; anything else unchanged.
    static std::string Escape(std::string_view text);
};

// Captures for the lifetime of the object. Captures do not nest: an inner one ends the outer one.
class LogCapture {
public:
    LogCapture() { Log::StartCapture(); }
    ~LogCapture() { Log::StopCapture(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const { return Log::Captured(); }
    // True when a captured line of `level` contains `fragment`. An error line found this way counts
    // as declared (Log::ExpectError): the test that looks for it expects it.
    bool Contains(LogLevel level, std::string_view fragment) const;
    // Number of captured lines at `level` or above.
    int CountAtLeast(LogLevel level) const;
};

}  // namespace engine
