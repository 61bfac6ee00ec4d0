// The headless runner's script: one command a line, '#' starts a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class CommandKind {
    Wait, At, Frames, Tap, Down, Move, Up, TapObject, DragNinja, KeyBack, PauseApp, ResumeApp,
    PrefInt, PrefString, Ads, Clock, Dump, Screenshot, Restart, DamageExport, Quit
};

struct ScriptCommand {
    CommandKind kind = CommandKind::Quit;
    int line = 0;
    double number = 0;         // wait seconds, frames, clock seconds, pref-int value
    float x = 0, y = 0;        // pointer commands
    int id1 = 0, id2 = 0;      // drag-ninja
    std::string key;           // pref key
    std::string text;          // pref-string value, file name, object path, ads mode
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;         // 0 when the whole script parsed
    std::string error;
    bool ok() const { return errorLine == 0; }
};

// Parses every line; stops at the first malformed one and names it.
ScriptParse ParseScript(std::string_view text);
// True for the commands that advance the clock.
bool AdvancesTime(CommandKind kind);

}  // namespace app
