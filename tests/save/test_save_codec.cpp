/*
 * Tests the text form in which number pairs and placed ninjas are saved. Entries end with "&" and
 * their parts are split by ":", so a pair reads "1:3&" and a ninja "7:3:-1.25:0.3333333&". The
 * formatters turn a map into text, and the parsers return the entries they could read together
 * with a list of issues. A damaged entry costs only itself: it becomes one issue, and its
 * neighbours are still loaded.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "save/SaveCodec.h"

using SaveCodec::SavedNinja;

namespace {

// Floats are compared exactly, so it suits only values that survive the text unchanged. With equal
// sizes, finding every id of a in b is enough, and no second pass over b is needed.
bool SameNinjas(const std::map<int, SavedNinja>& a, const std::map<int, SavedNinja>& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [id, ninja] : a) {
        const auto it = b.find(id);
        if (it == b.end() || it->second.lv != ninja.lv || it->second.x != ninja.x || it->second.y != ninja.y) return false;
    }
    return true;
}

TEST(PairList, FormatsEveryEntryAndReadsItBack) {
    struct Case {
        std::map<int, int> map;
        std::string text;
    };
    // The map is ordered by key, so the text is too: -5 comes before 0. The last row puts both
    // 32-bit limits on each side of the ":" to show that neither sign nor size is lost.
    const std::vector<Case> cases = {
        {{}, ""},
        {{{1, 3}, {9, 2}}, "1:3&9:2&"},
        {{{7, 0}}, "7:0&"},
        {{{-5, -7}, {0, 12}}, "-5:-7&0:12&"},
        {{{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}}, "-2147483648:2147483647&2147483647:-2147483648&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SaveCodec::FormatPairList(c.map), c.text);
        const SaveCodec::PairListParse parsed = SaveCodec::ParsePairList(c.text);
        EXPECT_EQ(parsed.entries, c.map);
        EXPECT_TRUE(parsed.issues.empty());
    }
}

TEST(PairList, ReaderSkipsEmptyPiecesAndIgnoresPartsPastTheSecond) {
    struct Case {
        std::string text;
        std::map<int, int> entries;
    };
    // These texts are odd but not damaged, so they must raise no issue. In "5:6:junk:more&" the
    // first two parts give 5 and 6 and the rest is dropped; "007:-0&" reads as 7 and 0.
    const std::vector<Case> cases = {
        {"&&1:2&&&3:4", {{1, 2}, {3, 4}}},  // no trailing "&" on the last entry
        {"&", {}},
        {"5:6:junk:more&", {{5, 6}}},
        {"007:-0&", {{7, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SaveCodec::PairListParse parsed = SaveCodec::ParsePairList(c.text);
        EXPECT_EQ(parsed.entries, c.entries);
        EXPECT_TRUE(parsed.issues.empty());
    }
}

TEST(PairList, DamagedEntriesAreLeftOutOneByOne) {
    struct Case {
        std::string text;
        SaveCodec::PairRange range;
        std::map<int, int> kept;
        std::string badEntry;
        std::string reason;
    };
    const SaveCodec::PairRange any;
    // Keys start at 1 and end at 13, and values start at 1. So "14:1" and "0:2" fail on the key,
    // while "3:0" fails on the value.
    const SaveCodec::PairRange upgrades{1, 13, 1, INT32_MAX};
    // Each text holds exactly one bad entry. For a repeated key the first value wins: "1:3&1:4&"
    // keeps 3 and reports "1:4". Spaces, a leading "+" and fractions are refused instead of being
    // read in part.
    const std::vector<Case> cases = {
        {"1:3&x:2&9:2&", any, {{1, 3}, {9, 2}}, "x:2", "key is not"},
        {"1:3&4&9:2&", any, {{1, 3}, {9, 2}}, "4", "no \":\""},
        {"1:3&4:&", any, {{1, 3}}, "4:", "value is not"},
        {"1:3&4: 5&", any, {{1, 3}}, "4: 5", "value is not"},
        {"1:3&4:2147483648&", any, {{1, 3}}, "4:2147483648", "value is not a 32-bit"},
        {"1:3&+4:5&", any, {{1, 3}}, "+4:5", "key is not"},
        {"1:3&1.5:2&", any, {{1, 3}}, "1.5:2", "key is not"},
        {"1:3&1:4&", any, {{1, 3}}, "1:4", "repeats"},
        {"1:3&14:1&", upgrades, {{1, 3}}, "14:1", "key is out of range"},
        {"0:2&2:2&", upgrades, {{2, 2}}, "0:2", "key is out of range"},
        {"3:0&2:2&", upgrades, {{2, 2}}, "3:0", "value is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SaveCodec::PairListParse parsed = SaveCodec::ParsePairList(c.text, c.range);
        EXPECT_EQ(parsed.entries, c.kept);
        // An ASSERT, because the next lines index issues[0] and must not run on an empty list.
        ASSERT_EQ(parsed.issues.size(), 1u);
        EXPECT_EQ(parsed.issues[0].entry, c.badEntry);
        EXPECT_NE(parsed.issues[0].reason.find(c.reason), std::string::npos) << parsed.issues[0].reason;
    }
}

TEST(NinjaList, CoordinatesAreWrittenWithSevenSignificantDigits) {
    struct Case {
        float value;
        std::string text;
    };
    // Trailing zeros are dropped, and very large or small values switch to an exponent: 1234567
    // still fits in seven digits, while 12345678 is rounded to 1.234568e+07. At the small end
    // 0.0001 stays plain and 1e-5 becomes "1e-05".
    const std::vector<Case> cases = {
        {-1.25f, "-1.25"},    {0.5f, "0.5"},          {1.0f / 3.0f, "0.3333333"}, {-2.0f / 3.0f, "-0.6666667"},
        {0.0f, "0"},          {100.0f, "100"},        {1234567.0f, "1234567"},    {12345678.0f, "1.234568e+07"},
        {1e-5f, "1e-05"},     {0.0001f, "0.0001"},    {3.14159265f, "3.141593"},  {-740.5f, "-740.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SaveCodec::FormatSavedFloat(c.value), c.text);
    }
    EXPECT_EQ(SaveCodec::FormatNinjaList({{7, {3, -1.25f, 1.0f / 3.0f}}}), "7:3:-1.25:0.3333333&");
}

TEST(NinjaList, RoundTripKeepsIdsLevelsAndSevenDigitPositions) {
    // These coordinates are short sums of powers of two, such as -0.0625, so seven digits hold
    // them exactly and SameNinjas can compare without a tolerance.
    const std::vector<std::map<int, SavedNinja>> exact = {
        {},
        {{1, {1, 0.0f, 0.0f}}},
        {{3, {2, -1.25f, 0.5f}}, {12, {9, 2.75f, -3.5f}}, {400, {30, -0.125f, -0.0625f}}},
    };
    for (const auto& ninjas : exact) {
        const std::string text = SaveCodec::FormatNinjaList(ninjas);
        SCOPED_TRACE(text);
        const SaveCodec::NinjaListParse parsed = SaveCodec::ParseNinjaList(text);
        EXPECT_TRUE(SameNinjas(parsed.ninjas, ninjas));
        EXPECT_TRUE(parsed.issues.empty());
    }

    // Seven digits do not hold every float: what comes back is the nearest float to the written
    // digits, and writing it again gives the same text.
    const std::map<int, SavedNinja> inexact = {{5, {4, 1.0f / 3.0f, -2.3456789f}}, {6, {1, 123.456789f, 1e-7f}}};
    const std::string text = SaveCodec::FormatNinjaList(inexact);
    const SaveCodec::NinjaListParse parsed = SaveCodec::ParseNinjaList(text);
    // Checked before the loop, since at() throws when an id is missing.
    ASSERT_EQ(parsed.ninjas.size(), 2u);
    for (const auto& [id, ninja] : inexact) {
        const SavedNinja& back = parsed.ninjas.at(id);
        // The tolerance grows with the value. Rounding to seven significant digits moves a number
        // by at most 5e-7 of its size, so 1e-6 leaves room: 123.456789 is written as "123.4568",
        // well within about 0.00012.
        EXPECT_NEAR(back.x, ninja.x, std::fabs(ninja.x) * 1e-6f);
        EXPECT_NEAR(back.y, ninja.y, std::fabs(ninja.y) * 1e-6f);
    }
    EXPECT_EQ(SaveCodec::FormatNinjaList(parsed.ninjas), text);
}

TEST(NinjaList, ReaderAcceptsOtherNumberSpellingsAndIgnoresExtraParts) {
    // The empty pieces around "&" are skipped, "1E+01" reads as 10, "-.5" and "3." need no digit
    // on both sides of the point, "tail" is a fifth part to ignore, and the last entry has no
    // closing "&".
    const SaveCodec::NinjaListParse parsed = SaveCodec::ParseNinjaList("&1:2:1E+01:-.5:tail&&2:3:3.:2e-1");
    ASSERT_TRUE(parsed.issues.empty());
    EXPECT_TRUE(SameNinjas(parsed.ninjas, {{1, {2, 10.0f, -0.5f}}, {2, {3, 3.0f, 0.2f}}}));
}

TEST(NinjaList, DamagedEntriesAreLeftOutOneByOne) {
    struct Case {
        std::string bad;
        std::string reason;
    };
    // "1e39" is well formed but larger than a float can hold, so it is refused like text that is
    // no number. "3:4:1:" does have four parts, the last one empty, and therefore fails on y and
    // not on the count.
    const std::vector<Case> cases = {
        {"3:4:1.5", "fewer than the four parts"},
        {"3", "fewer than the four parts"},
        {"x:4:1:1", "id is not"},
        {"3:4.5:1:1", "level is not"},
        {"3:4:abc:1", "x is not"},
        {"3:4:1:", "y is not"},
        {"3:4:nan:1", "x is not a finite"},
        {"3:4:1:-inf", "y is not a finite"},
        {"3:4:1e39:1", "x is not"},
        {"3:4:0x10:1", "x is not"},
        {"3:4:1,5:1", "x is not"},
        {"0:4:1:1", "id is not positive"},
        {"3:0:1:1", "level is not positive"},
        {"1:9:9:9", "repeats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        // The bad entry sits between two good ones, so reading must go on after it. For "1:9:9:9"
        // the earlier ninja 1 keeps level 2.
        const SaveCodec::NinjaListParse parsed = SaveCodec::ParseNinjaList("1:2:0.5:1&" + c.bad + "&4:5:2:-2&");
        EXPECT_TRUE(SameNinjas(parsed.ninjas, {{1, {2, 0.5f, 1.0f}}, {4, {5, 2.0f, -2.0f}}}));
        ASSERT_EQ(parsed.issues.size(), 1u);
        EXPECT_EQ(parsed.issues[0].entry, c.bad);
        EXPECT_NE(parsed.issues[0].reason.find(c.reason), std::string::npos) << parsed.issues[0].reason;
    }
}

TEST(SaveCodecIssues, EntryIsShortenedAndControlBytesAreMasked) {
    const std::string longPiece(200, '9');
    // The hex escape ends at ":" because that is no hex digit; a digit or a letter from a to f
    // there would become part of it.
    const SaveCodec::PairListParse parsed = SaveCodec::ParsePairList(longPiece + "&a\nb\x01:1&");
    ASSERT_EQ(parsed.issues.size(), 2u);
    // The first 40 characters are kept and "..." is added, so a long damaged text cannot fill a
    // log line.
    EXPECT_EQ(parsed.issues[0].entry, std::string(40, '9') + "...");
    // The newline and the 0x01 byte each become one "?", which keeps the length and the printable
    // characters.
    EXPECT_EQ(parsed.issues[1].entry, "a?b?:1");
}

TEST(SavedInt, OnlyWholeDecimal32BitTextParses) {
    struct Case {
        std::string text;
        std::optional<int32_t> value;
    };
    // nullopt keeps unreadable text apart from a saved 0. The whole text must be the number: "12a"
    // does not yield 12, "1e3" does not yield 1000, and 2147483648 is refused because it is one
    // past the top.
    const std::vector<Case> cases = {
        {"0", 0},           {"-0", 0},          {"42", 42},         {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},             {"2147483648", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {"+1", std::nullopt}, {" 1", std::nullopt},
        {"1 ", std::nullopt}, {"12a", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const Case& c : cases) {
        // The quotes make the empty text and the leading or trailing space visible in a failure
        // message.
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(SaveCodec::ParseSavedInt(c.text), c.value);
    }
}

}  // namespace
