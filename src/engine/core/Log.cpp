/*
 * Filters log lines and fans them out to stderr, a file, a test capture and a list of error lines.
 * The level calls funnel into Write, which escapes the text once and then, under one mutex, hands
 * it to whichever of those sinks are on. The sinks live in a single process-wide state that the
 * setters change under the same mutex. That mutex isn't recursive, so nothing may log while
 * holding it. LogCapture is built purely on the public calls and works on copies of the captured
 * lines.
 */
#include "engine/core/Log.h"

#include <stdio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

#include "engine/core/RegularFile.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel threshold = LogLevel::Info;
    bool stderrEnabled = true;
    std::FILE* file = nullptr;
    bool capturing = false;
    std::vector<LogLine> captured;
    bool recordErrors = false;
    std::vector<std::string> errors;
    std::vector<std::string> expectedErrors;

    // Only the exact value 1 silences stderr; 0, true or an unset variable leave it on. The
    // variable is read once, when the state is first used.
    LogState() {
        const char* quiet = std::getenv("SR_LOG_QUIET");
        stderrEnabled = !(quiet && std::strcmp(quiet, "1") == 0);
    }
};

// Function-local so that a log line written during another translation unit's static
// initialisation still finds the state built.
LogState& State() {
    static LogState state;
    return state;
}

// The length of the control character at `i` (C0, DEL, or C1 written as UTF-8); 0 for any other.
std::size_t ControlAt(std::string_view text, std::size_t i) {
    // Unsigned, because where char is signed every UTF-8 byte above 0x7F would be negative and
    // pass the test below as a control.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return 1;
    if (c != 0xC2 || i + 1 >= text.size()) return 0;
    const auto next = static_cast<unsigned char>(text[i + 1]);
    return next >= 0x80 && next < 0xA0 ? 2 : 0;
}

void WriteLine(std::FILE* out, LogLevel level, const std::string& text) {
    std::fprintf(out, "[%s] %s\n", Log::LevelName(level), text.c_str());
    std::fflush(out);
}

}  // namespace

void Log::Debug(const std::string& text) { Write(LogLevel::Debug, text); }
void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

std::string Log::Escape(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && ControlAt(text, i) == 0) ++i;
    if (i == text.size()) return std::string(text);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(text.substr(0, i));
    while (i < text.size()) {
        const std::size_t width = ControlAt(text, i);
        if (width == 0) {
            out += text[i++];
            continue;
        }
        // The code itself: the byte, or the second byte of a C1 character (U+0080 to U+009F).
        const auto c = static_cast<unsigned char>(text[i + width - 1]);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else out += std::string(width == 2 ? "\\u00" : "\\x") + kHex[c >> 4] + kHex[c & 15];
        i += width;
    }
    return out;
}

void Log::Write(LogLevel level, const std::string& raw) {
    // Lines carry text from files and the network: a newline or a terminal control in it must
    // not start a line of its own or act on the terminal.
    const std::string text = Escape(raw);
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Comes before the threshold test, so tests see Debug lines even when the output is limited to
    // errors.
    if (s.capturing) s.captured.push_back({level, text});
    if (s.recordErrors && level == LogLevel::Error) s.errors.push_back(text);
    if (level < s.threshold) return;
    if (s.stderrEnabled) WriteLine(stderr, level, text);
    if (s.file) WriteLine(s.file, level, text);
}

void Log::SetLevel(LogLevel threshold) {
    std::lock_guard lock(State().mutex);
    State().threshold = threshold;
}

LogLevel Log::Level() {
    std::lock_guard lock(State().mutex);
    return State().threshold;
}

void Log::SetStderrEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().stderrEnabled = enabled;
}

bool Log::OpenFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // A pipe where the log file should be would hold the start until something reads it.
    std::optional<RegularFile> opened = RegularFile::Open(path, RegularFile::Mode::Append);
    if (!opened) return false;  // the helper logged why
    std::FILE* file = ::fdopen(opened->descriptor(), "a");
    if (!file) {
        // Runs before the lock below is taken, since Error locks the same mutex and would
        // deadlock.
        Error("Log: cannot open log file " + path + ": " + std::strerror(errno));
        return false;
    }
    // From here the stream owns the descriptor and fclose closes it, so `opened` has to let go of
    // it.
    opened->Release();
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed only once the new one is open, so a failed call leaves logging where
    // it was.
    if (s.file) std::fclose(s.file);
    s.file = file;
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::StartCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captured.clear();
    s.capturing = true;
}

std::vector<LogLine> Log::StopCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.capturing = false;
    std::vector<LogLine> lines = std::move(s.captured);
    // A moved-from vector has unspecified contents; clearing it makes a later Captured or a second
    // stop return nothing.
    s.captured.clear();
    return lines;
}

std::vector<LogLine> Log::Captured() {
    std::lock_guard lock(State().mutex);
    return State().captured;
}

void Log::ClearCapture() {
    std::lock_guard lock(State().mutex);
    State().captured.clear();
}

void Log::SetErrorRecording(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().recordErrors = enabled;
}

void Log::ExpectError(std::string fragment) {
    std::lock_guard lock(State().mutex);
    State().expectedErrors.push_back(std::move(fragment));
}

// Matching happens here, not when a line is logged, so a declaration may come after its error. One
// fragment can cover several lines, and an empty one covers them all.
std::vector<std::string> Log::UndeclaredErrors() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> undeclared;
    for (const std::string& line : s.errors) {
        bool declared = false;
        for (const std::string& fragment : s.expectedErrors) declared |= line.find(fragment) != std::string::npos;
        if (!declared) undeclared.push_back(line);
    }
    return undeclared;
}

void Log::ClearErrors() {
    std::lock_guard lock(State().mutex);
    State().errors.clear();
    State().expectedErrors.clear();
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "Debug";
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "?";
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const LogLine& line : Log::Captured()) {
        if (line.level != level || line.text.find(fragment) == std::string::npos) continue;
        // Takes the mutex again, which works because Captured returned a copy and has already let
        // go of it. The search stops at the first match, but the declared fragment then covers
        // each recorded error that contains it.
        if (level == LogLevel::Error) Log::ExpectError(std::string(fragment));
        return true;
    }
    return false;
}

int LogCapture::CountAtLeast(LogLevel level) const {
    int count = 0;
    for (const LogLine& line : Log::Captured()) count += line.level >= level ? 1 : 0;
    return count;
}

}  // namespace engine
