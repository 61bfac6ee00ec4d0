/*
 * Converts the saved lists between maps and text in which "&" ends an entry and ":" parts its
 * fields. Writing goes through the map in key order, so equal maps give equal text. Reading splits
 * the text into pieces and checks each alone: a good piece enters the map, a bad one becomes an
 * issue with a shortened copy and a reason, and the rest are still read. The number parsers are
 * strict and answer with no value instead of a default.
 */
#include "save/SaveCodec.h"

#include "engine/core/FloatText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace SaveCodec {

namespace {

// Counts the bytes taken from the piece; the "..." of a cut one comes on top, so at most 43
// characters are shown.
constexpr std::size_t kShownEntryBytes = 40;

// A piece as a log line may show it: bounded, so a damaged store of megabytes cannot flood the log,
// and without bytes that would break the line.
std::string ShowEntry(std::string_view piece) {
    std::string shown;
    const std::size_t n = piece.size() < kShownEntryBytes ? piece.size() : kShownEntryBytes;
    shown.reserve(n + 3);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(piece[i]);
        // Works byte by byte, so a character of several UTF-8 bytes shows as several question
        // marks.
        shown.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
    }
    if (piece.size() > n) shown += "...";
    return shown;
}

// Calls onPiece for every non-empty piece between "&" separators.
template <class OnPiece>
void ForEachPiece(std::string_view text, OnPiece onPiece) {
    std::size_t start = 0;
    // The start may equal the size: in "1:2&3:4&" the last separator leaves it at 8, the piece
    // there is empty and skipped, and the next start of 9 ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) onPiece(text.substr(start, end - start));
        start = end + 1;
    }
}

// The first N ":"-separated parts of a piece; returns how many there were (at most N). Parts past
// the N-th are dropped: the format lets a reader ignore them.
template <std::size_t N>
std::size_t SplitParts(std::string_view piece, std::array<std::string_view, N>& parts) {
    std::size_t count = 0;
    std::size_t start = 0;
    // "7" gives one part and "5:" gives two, the second empty, which the number parsers then
    // refuse. With N at 2, "1:2:3" gives "1" and "2" and the 3 is dropped.
    while (count < N) {
        const std::size_t end = piece.find(':', start);
        if (end == std::string_view::npos) {
            parts[count++] = piece.substr(start);
            break;
        }
        parts[count++] = piece.substr(start, end - start);
        start = end + 1;
    }
    return count;
}

void AppendInt(std::string& out, int value) {
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
    // It writes no terminator, hence the append up to its end pointer.
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

}  // namespace

std::optional<int32_t> ParseSavedInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto res = std::from_chars(first, last, value);
    // The whole text must be used up: "12x" stops early and is refused, as are a leading space or
    // plus sign, and 2147483648 is out of range.
    if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
    return value;
}

std::optional<float> ParseSavedFloat(std::string_view text) {
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto res = engine::FromChars(first, last, value, std::chars_format::general);
    // The finite check keeps infinities and NaN out of the loaded positions, even where the
    // conversion itself accepts them.
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string FormatSavedFloat(float value) {
    char buf[32];
    // Seven significant digits are written, so 12.3456789 becomes 12.34568. A float can need nine
    // to come back exactly, so a position may change slightly in its last digits.
    const auto res = engine::ToChars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    return std::string(buf, res.ptr);
}

// Every entry ends in "&", the last one too: keys 1 and 2 with values 5 and 7 give "1:5&2:7&". An
// empty map gives an empty text.
std::string FormatPairList(const std::map<int, int>& map) {
    std::string out;
    out.reserve(map.size() * 8);
    for (const auto& [key, value] : map) {
        AppendInt(out, key);
        out.push_back(':');
        AppendInt(out, value);
        out.push_back('&');
    }
    return out;
}

PairListParse ParsePairList(std::string_view text, const PairRange& range) {
    PairListParse result;
    ForEachPiece(text, [&](std::string_view piece) {
        // Returning through this leaves only the current piece; the loop goes on with the next.
        auto reject = [&](const char* reason) { result.issues.push_back({ShowEntry(piece), reason}); };
        std::array<std::string_view, 2> parts;
        if (SplitParts(piece, parts) < 2) return reject("has no \":\" between key and value");
        const std::optional<int32_t> key = ParseSavedInt(parts[0]);
        if (!key) return reject("key is not a 32-bit integer");
        const std::optional<int32_t> value = ParseSavedInt(parts[1]);
        if (!value) return reject("value is not a 32-bit integer");
        // Both bounds are inclusive. The range is checked after both numbers have parsed, so a
        // piece gets one reason, the first that applies.
        if (*key < range.keyMin || *key > range.keyMax) return reject("key is out of range");
        if (*value < range.valueMin || *value > range.valueMax) return reject("value is out of range");
        // The first entry of a key wins, since emplace leaves an existing one alone: "3:1&3:9"
        // keeps 1 and lists "3:9" as an issue.
        if (!result.entries.emplace(*key, *value).second) return reject("repeats an earlier key");
    });
    return result;
}

// Id 4 at level 2, placed at 1.5 and -3, becomes "4:2:1.5:-3&". Values are written unchecked,
// though ParseNinjaList refuses an id or level below 1.
std::string FormatNinjaList(const std::map<int, SavedNinja>& ninjas) {
    std::string out;
    out.reserve(ninjas.size() * 24);
    for (const auto& [id, ninja] : ninjas) {
        AppendInt(out, id);
        out.push_back(':');
        AppendInt(out, ninja.lv);
        out.push_back(':');
        out += FormatSavedFloat(ninja.x);
        out.push_back(':');
        out += FormatSavedFloat(ninja.y);
        out.push_back('&');
    }
    return out;
}

NinjaListParse ParseNinjaList(std::string_view text) {
    NinjaListParse result;
    ForEachPiece(text, [&](std::string_view piece) {
        auto reject = [&](const char* reason) { result.issues.push_back({ShowEntry(piece), reason}); };
        std::array<std::string_view, 4> parts;
        // A fifth part and later ones are ignored: "4:2:1.5:-3:9" reads the same as without the 9.
        if (SplitParts(piece, parts) < 4) return reject("has fewer than the four parts id:lv:x:y");
        const std::optional<int32_t> id = ParseSavedInt(parts[0]);
        if (!id) return reject("id is not a 32-bit integer");
        const std::optional<int32_t> lv = ParseSavedInt(parts[1]);
        if (!lv) return reject("level is not a 32-bit integer");
        const std::optional<float> x = ParseSavedFloat(parts[2]);
        if (!x) return reject("x is not a finite number");
        const std::optional<float> y = ParseSavedFloat(parts[3]);
        if (!y) return reject("y is not a finite number");
        if (*id <= 0) return reject("id is not positive");
        if (*lv <= 0) return reject("level is not positive");
        // Reached only when all four fields are good, so a ninja is never stored in part. As with
        // pairs, the first of two equal ids stays.
        if (!result.ninjas.emplace(*id, SavedNinja{*lv, *x, *y}).second) return reject("repeats an earlier id");
    });
    return result;
}

}  // namespace SaveCodec
