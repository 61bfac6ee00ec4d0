#pragma once
// The save document: the player's progress as one JSON text, exchanged with a cloud slot and kept
// in local backups. Fifteen members in a fixed order:
//
//   SeedCount, Gold, Diamond, Enemy            integers
//   Upgrade, Ninja, AchieveData, AchieveRecord  pair lists and the ninja list (SaveCodec)
//   tutorialStep1 ... tutorialStep7            0 or 1
//
// and, once the player has risen again or beaten the highest boss, the rise members after them
// (ShadowMarks.h): RiseMarks, RiseMarksEarned, RiseCount, RiseTopBeaten, RiseBookLevel (integers)
// and RiseUpgrade (a pair list). A progress without any of it writes none of them, so the document
// is the fifteen members it always was; a document without them reads as zero.
//
// The writer indents one member per line. The reader accepts any JSON whitespace, ignores members
// it does not know, and reads a missing integer as 0 and a missing text as "". Everything else is
// checked before anything is taken: one bad value rejects the whole document, with a reason that
// names the member, because a damaged slot applied in part would corrupt the local progress.
// Not in the document: orientation, sound, language, first-game time, play time, shop times.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "save/SaveCodec.h"
#include "save/ShadowMarks.h"

namespace SaveDocument {

// Largest document read: a full field and every record fit in a few KiB.
inline constexpr std::size_t kMaxBytes = 256 * 1024;
// Deepest nesting of arrays and objects read (a good document has depth 1).
inline constexpr int kMaxDepth = 16;

// The record the document is the JSON form of.
struct GameSaveInfo {
    int SeedCount = 0;
    int Gold = 0;
    int Diamond = 0;
    int Enemy = 0;
    std::map<int, int> Upgrade;
    std::map<int, SaveCodec::SavedNinja> Ninja;
    std::map<int, int> AchieveData;
    std::map<int, int> AchieveRecord;
    std::array<int, 7> tutorialStep{};
    RiseProgress Rise;
};

// What the tables and the field know, asked while a document is checked; an unset check accepts
// every level and any number of ninjas. Ninja ids above SaveCodec::kMaxNinjaId are always refused.
struct Checks {
    std::function<bool(int)> enemyLevelKnown;  // the enemy table has a group for the level
    std::function<bool(int)> ninjaLevelKnown;  // the ninja table has a row for the level
    int ninjaCells = 0;                        // the field's ninja cells: the most ninjas a document holds; 0 unchecked
};

struct ReadResult {
    bool ok = false;
    GameSaveInfo info;
    std::string error;  // why the document was rejected, e.g. "\"Gold\" is -5; balances are 0 or more"
};

// The indented document of `info`, members in the fixed order.
std::string Write(const GameSaveInfo& info);
// Reads and checks a document; `ok` false with `error` set rejects it whole.
ReadResult Read(std::string_view text, const Checks& checks = {});

}  // namespace SaveDocument
