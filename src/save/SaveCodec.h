#pragma once
// Text encodings of the compound saved values, used by the preference keys and by the cloud save
// document alike:
//
//   pair list    key ":" value "&" per entry               {1 -> 3, 9 -> 2}  ->  1:3&9:2&
//   ninja list   id ":" lv ":" x ":" y "&" per ninja        7:3:-1.25:0.3333333&
//
// An empty map is the empty text. Readers split at "&", skip empty pieces, split each piece at ":"
// and take the first two (pair) or four (ninja) parts; anything after those is ignored. A piece
// that does not parse is left out and reported in `issues`, never thrown: the caller decides
// whether to log and keep the rest (the preference store) or reject the whole text.

#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SaveCodec {

// One saved ninja: its level and its position local to the field object.
// The highest ninja id a save document may hold: new ninjas take the next ids, and from here a
// billion more still fit in 32 bits.
inline constexpr int kMaxNinjaId = 1'000'000'000;

struct SavedNinja {
    int lv = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// A piece that was left out of a parse.
struct ParseIssue {
    std::string entry;   // the piece, cut to a few dozen bytes with control bytes shown as '?'
    std::string reason;  // what is wrong with it, e.g. "value is not a number"
};

// Inclusive bounds an entry must meet; out-of-bounds entries are left out like malformed ones.
struct PairRange {
    int32_t keyMin = INT32_MIN;
    int32_t keyMax = INT32_MAX;
    int32_t valueMin = INT32_MIN;
    int32_t valueMax = INT32_MAX;
};

struct PairListParse {
    std::map<int, int> entries;
    std::vector<ParseIssue> issues;
};

struct NinjaListParse {
    std::map<int, SavedNinja> ninjas;
    std::vector<ParseIssue> issues;
};

// The pair list of `map`, in key order.
std::string FormatPairList(const std::map<int, int>& map);
// Entries of a pair list; a repeated key keeps its first good entry.
PairListParse ParsePairList(std::string_view text, const PairRange& range = {});

// The ninja list of `ninjas`, in id order, coordinates as FormatSavedFloat writes them.
std::string FormatNinjaList(const std::map<int, SavedNinja>& ninjas);
// Ninjas of a ninja list: ids and levels must be positive, coordinates finite; a repeated id keeps
// its first good entry.
NinjaListParse ParseNinjaList(std::string_view text);

// A float in general format with at most 7 significant digits and "." ("-1.25", "0.3333333", "1e-05").
std::string FormatSavedFloat(float value);
// A whole text that is one decimal 32-bit integer (optional "-"); nullopt otherwise.
std::optional<int32_t> ParseSavedInt(std::string_view text);
// A whole text that is one finite 32-bit float in decimal or exponent form; nullopt otherwise.
std::optional<float> ParseSavedFloat(std::string_view text);

}  // namespace SaveCodec
