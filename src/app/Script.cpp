/*
 * Turns script text into a list of typed commands, or into one error for the first bad line.
 * ParseScript splits each line into words, looks the first one up in a table of shapes and checks
 * the word count; Fill then converts the arguments and checks their ranges. That order matters,
 * because Fill indexes the words without testing how many there are. Words are views into the
 * caller's text, while commands own their strings, so the result may outlive the text.
 */
#include "app/Script.h"

#include "engine/core/FloatText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "content/Content.h"

namespace app {

namespace {

// A run of spaces and tabs is one separator, and a blank line gives an empty list. The views point
// into the text behind `line`, which must stay alive while they are used.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Everything after the first `skip` words, as written (pref-string values may hold spaces).
std::string_view Rest(std::string_view line, int skip) {
    size_t i = 0;
    for (int w = 0; w < skip; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // i is at most the length here, so a line with no further words gives an empty view. Spaces
    // inside and at the end of the value are kept.
    return line.substr(i);
}

bool ParseDouble(std::string_view s, double& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = engine::FromChars(s.data(), end, out);
    // ptr == end demands that the whole word was used, so `1.5s` is refused; isfinite keeps
    // infinities and NaN away from the range tests in Fill.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseInt(std::string_view s, long long lo, long long hi, long long& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

struct CommandShape {
    const char* name;
    CommandKind kind;
    int minWords;  // words after the command name
    int maxWords;  // -1: free text after the fixed words
};

// Fill reads w[1] and w[2] on the strength of minWords, so lowering a count here needs a matching
// change there. pref-string asks for one word only, which lets its value be empty.
const CommandShape kShapes[] = {
    {"wait", CommandKind::Wait, 1, 1},           {"at", CommandKind::At, 1, 1},           {"frames", CommandKind::Frames, 1, 1},
    {"tap", CommandKind::Tap, 2, 2},             {"down", CommandKind::Down, 2, 2},
    {"move", CommandKind::Move, 2, 2},           {"up", CommandKind::Up, 2, 2},
    {"tap-object", CommandKind::TapObject, 1, 1}, {"drag-ninja", CommandKind::DragNinja, 2, 2},
    {"key", CommandKind::KeyBack, 1, 1},         {"pause-app", CommandKind::PauseApp, 0, 0},
    {"resume-app", CommandKind::ResumeApp, 0, 0}, {"pref-int", CommandKind::PrefInt, 2, 2},
    {"pref-string", CommandKind::PrefString, 1, -1}, {"ads", CommandKind::Ads, 1, 1},
    {"clock", CommandKind::Clock, 1, 1},
    {"dump", CommandKind::Dump, 1, 1},           {"screenshot", CommandKind::Screenshot, 1, 1},
    {"restart", CommandKind::Restart, 0, 0},     {"damage-export", CommandKind::DamageExport, 1, 1},
    {"quit", CommandKind::Quit, 0, 0},
};

// Fills cmd from the words; returns an error text or "".
std::string Fill(ScriptCommand& cmd, const std::vector<std::string_view>& w, std::string_view line) {
    double d = 0;
    long long n = 0;
    switch (cmd.kind) {
        case CommandKind::Wait:
            if (!ParseDouble(w[1], d) || d < 0 || d > 1e7) return "wait needs seconds (a number from 0)";
            cmd.number = d;
            break;
        case CommandKind::At:
            if (!ParseDouble(w[1], d) || d < 0 || d > 1e7) return "at needs seconds (a number from 0)";
            cmd.number = d;
            break;
        case CommandKind::Frames:
            if (!ParseInt(w[1], 0, 100000000, n)) return "frames needs a whole number from 0";
            // Whole numbers of this size fit a double exactly, so the cast back in Session loses
            // nothing; the same holds for pref-int and damage-export.
            cmd.number = static_cast<double>(n);
            break;
        case CommandKind::Tap:
        case CommandKind::Down:
        case CommandKind::Move:
        case CommandKind::Up: {
            double x = 0, y = 0;
            if (!ParseDouble(w[1], x) || !ParseDouble(w[2], y)) return "expected two pixel coordinates X Y";
            cmd.x = static_cast<float>(x);
            cmd.y = static_cast<float>(y);
            break;
        }
        case CommandKind::TapObject:
            cmd.text = std::string(w[1]);
            break;
        case CommandKind::DragNinja: {
            long long a = 0, b = 0;
            if (!ParseInt(w[1], 1, std::numeric_limits<int>::max(), a) ||
                !ParseInt(w[2], 1, std::numeric_limits<int>::max(), b))
                return "drag-ninja needs two ninja ids";
            cmd.id1 = static_cast<int>(a);
            cmd.id2 = static_cast<int>(b);
            break;
        }
        case CommandKind::KeyBack:
            if (w[1] != "back") return "the only key is 'back'";
            break;
        case CommandKind::PrefInt:
            if (!ParseInt(w[2], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), n))
                return "pref-int needs a 32-bit integer value";
            cmd.key = std::string(w[1]);
            cmd.number = static_cast<double>(n);
            break;
        case CommandKind::PrefString:
            cmd.key = std::string(w[1]);
            cmd.text = std::string(Rest(line, 2));
            break;
        case CommandKind::Ads:
            if (!content::IsAdsMode(w[1])) return "ads takes ready, none, watch or skip";
            cmd.text = std::string(w[1]);
            break;
        case CommandKind::Clock:
            if (!ParseDouble(w[1], d) || std::fabs(d) > 1e11) return "clock needs seconds";
            // Negative seconds are accepted. Session drops the fraction when it casts, so 1.9
            // advances the clock by 1.
            cmd.number = d;
            break;
        case CommandKind::DamageExport:
            // A negative N is refused because Session casts it to size_t to pick a character.
            if (!ParseInt(w[1], 0, std::numeric_limits<int32_t>::max(), n)) return "damage-export needs a whole number from 0";
            cmd.number = static_cast<double>(n);
            break;
        case CommandKind::Dump:
        case CommandKind::Screenshot:
            cmd.text = std::string(w[1]);
            break;
        default:
            break;
    }
    return "";
}

}  // namespace

// Taps, drags and the back key run frames too but give false here; they open the first scene
// themselves.
bool AdvancesTime(CommandKind kind) {
    return kind == CommandKind::Wait || kind == CommandKind::At || kind == CommandKind::Frames;
}

ScriptParse ParseScript(std::string_view text) {
    ScriptParse result;
    int lineNo = 0;
    size_t pos = 0;
    // With <= the text after the last newline counts as a line, even when empty. `quit` plus a
    // newline is 5 characters: pos becomes 5, a blank second line is read, then pos is 6 and the
    // loop ends.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // Words does not split at '\r', so in CRLF text it would stick to the last word or to a
        // pref-string value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto words = Words(line);
        // '#' starts a comment, except inside a pref-string value, which is the rest of its line.
        if (words.empty() || words[0].front() == '#') continue;
        if (words[0] != "pref-string")
            if (auto hash = line.find('#'); hash != std::string_view::npos) {
                // The cut also applies inside a word: `dump a#b` becomes `dump a`. The first word
                // does not begin with '#', so at least one word is left.
                line = line.substr(0, hash);
                words = Words(line);
            }
        const CommandShape* shape = nullptr;
        for (const CommandShape& s : kShapes)
            if (words[0] == s.name) shape = &s;
        // Clearing the commands keeps a caller from running half a script. lineNo is at least 1,
        // so ok() turns false.
        auto fail = [&](std::string message) {
            result.errorLine = lineNo;
            result.error = "line " + std::to_string(lineNo) + ": " + message;
            result.commands.clear();
            return result;
        };
        if (!shape) return fail("unknown command '" + std::string(words[0]) + "'");
        const int given = static_cast<int>(words.size()) - 1;
        // `tap 5` has 1 argument against a minimum of 2 and fails with `tap takes 2 argument(s),
        // got 1`. A maxWords of -1 switches the upper test off.
        if (given < shape->minWords || (shape->maxWords >= 0 && given > shape->maxWords))
            return fail(std::string(shape->name) + " takes " + std::to_string(shape->minWords) +
                        (shape->maxWords == shape->minWords ? "" : " or more") + " argument(s), got " +
                        std::to_string(given));
        ScriptCommand cmd;
        cmd.kind = shape->kind;
        cmd.line = lineNo;
        if (std::string err = Fill(cmd, words, line); !err.empty()) return fail(err);
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

}  // namespace app
