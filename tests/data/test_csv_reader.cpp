/*
 * Pins down how a table file becomes typed rows: bytes are decoded to text, text is cut into
 * lines, lines into fields, and fields are cleaned and then typed. The single steps are tested on
 * literal text, with a regular expression as a second opinion on field splitting. Parse tests
 * check which rows and columns survive, and file tests write a table into the fixture's private
 * folder and read it back. Log captures cover input that is missing, left unread or without the
 * expected mark.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/CSVReader.h"
#include "engine/core/Log.h"
#include "engine/core/TextDecode.h"

using data_test::DataTest;
using data_test::kBom;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Copies the views into owned strings so that they compare directly with the expected lists.
std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

// The field rule written as the regular expression the table format is defined by, used as an
// oracle: split at every match, keeping empty pieces and the trailing one.
std::vector<std::string> RegexSplit(const std::string& line) {
    // A comma cuts when the number of quotes to its right is even: the lookahead consumes quotes
    // in pairs and then refuses one more. In a,b"c,d the first comma has one quote after it and
    // stays, the second has none and cuts, giving a,b"c and d.
    static const std::regex comma(R"re(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))re");
    std::vector<std::string> out;
    auto start = line.cbegin();
    std::smatch m;
    auto from = line.cbegin();
    // The lookahead sees only what is to the right, so resuming just after the last comma gives
    // the same cuts as scanning the whole line. The flag tells the matcher that a character exists
    // before the resumed position.
    while (std::regex_search(from, line.cend(), m, comma,
                             from == line.cbegin() ? std::regex_constants::match_default
                                                   : std::regex_constants::match_prev_avail)) {
        out.emplace_back(start, m[0].first);
        start = m[0].second;
        from = m[0].second;
    }
    // The piece after the last cut counts even when empty: a lone comma gives two empty fields and
    // an empty line gives one.
    out.emplace_back(start, line.cend());
    return out;
}

// The expected fields keep their quotes, because splitting only cuts; CleanValue removes them
// later.
struct FieldCase {
    const char* line;
    std::vector<std::string> fields;
};

const FieldCase kFieldCases[] = {
    {"", {""}},
    {"a", {"a"}},
    {"a,b,c", {"a", "b", "c"}},
    {",", {"", ""}},
    {"a,,b,", {"a", "", "b", ""}},
    {",a", {"", "a"}},
    {R"("a,b",c)", {R"("a,b")", "c"}},
    {R"(1,"say ""hi"", then go",2)", {"1", R"("say ""hi"", then go")", "2"}},
    {R"("",x)", {R"("")", "x"}},
    {R"(a"b,c)", {R"(a"b)", "c"}},           // an unpaired quote leaves the commas after it alone...
    {R"(a,b"c,d)", {R"(a,b"c)", "d"}},       // ...and keeps every comma before it from cutting
    {R"(x,"y,z",",")", {"x", R"("y,z")", R"(",")"}},
    {R"(""",a)", {R"(""")", "a"}},
    {R"(a,""",b)", {R"(a,""")", "b"}},
    {R"(a,"b""",c)", {"a", R"("b""")", "c"}},
};

TEST(CSVReaderFields, SplitMatchesTheFieldPatternOnTheTableOfCases) {
    for (const FieldCase& c : kFieldCases) {
        EXPECT_EQ(Strings(CSVReader::SplitFields(c.line)), c.fields) << "line: " << c.line;
        // Holding the oracle to the same cases shows a mistake in the table or in the pattern
        // before the random test relies on it.
        EXPECT_EQ(RegexSplit(c.line), c.fields) << "oracle disagrees with the table on: " << c.line;
    }
}

TEST(CSVReaderFields, SplitMatchesTheFieldPatternOnRandomLines) {
    // The fixed seed makes a failing line come back on the next run. Lines are 0 to 23 characters
    // long, and one letter in five of the alphabet is a quote, so unpaired quotes turn up often.
    std::mt19937 rng(7);
    const char alphabet[] = {'a', ',', '"', ' ', 'b'};
    for (int i = 0; i < 3000; ++i) {
        std::string line;
        const int length = static_cast<int>(rng() % 24);
        for (int k = 0; k < length; ++k) line += alphabet[rng() % sizeof alphabet];
        ASSERT_EQ(Strings(CSVReader::SplitFields(line)), RegexSplit(line)) << "line: [" << line << "]";
    }
}

struct LineCase {
    const char* text;
    std::vector<std::string> lines;
};

TEST(CSVReaderLines, BreaksAreCrLfLfCrLfOrCrTriedInThatOrder) {
    // Two-character breaks are tried before single ones. In a, CR, LF, CR, b the first two form
    // one break and the last CR another, which leaves one empty line; cutting at each character
    // would leave two. A break at the very end yields an empty last line.
    const LineCase cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\n", {"a", ""}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\rb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},  // LF CR first, then the lone LF
        {"a\r\n\rb", {"a", "", "b"}},
        {"a\n\r\rb", {"a", "", "b"}},
    };
    for (const LineCase& c : cases) EXPECT_EQ(Strings(CSVReader::SplitLines(c.text)), c.lines) << c.text;
}

TEST(CSVReaderValues, CleaningStripsOuterQuotesUnescapesAndDropsBackslashes) {
    // The expected values depend on the order: outer quotes go first, then backslash-n becomes a
    // line break, then the remaining backslashes are dropped. For \"quoted\" the leading backslash
    // shields the first quote from the trim, the last quote is trimmed, and dropping the
    // backslashes leaves "quoted with its opening quote only.
    struct Case {
        const char* field;
        const char* cleaned;
    } cases[] = {
        {"plain", "plain"},
        {R"("a,b")", "a,b"},
        {R"("a ""b"" c")", R"(a ""b"" c)"},  // doubled inner quotes stay doubled
        {R"("say ""hi""")", R"(say ""hi)"},    // the outer trim eats every trailing quote
        {R"(line\nbreak)", "line\nbreak"},
        {R"("\n")", "\n"},
        {R"(back\slash)", "backslash"},
        {R"(\\n)", "\n"},
        {R"(\"quoted\")", "\"quoted"},
        {R"("""")", ""},
        {"", ""},
        {R"("\"x\"")", "\"x"},
    };
    for (const Case& c : cases) EXPECT_EQ(CSVReader::CleanValue(c.field), c.cleaned) << c.field;
}

TEST(CSVReaderValues, TypingTriesIntegerThenFloatThenText) {
    // Integers must fit 32 bits: 2147483647 stays an integer and 2147483648 falls through to
    // float. Thousands commas are accepted by the float step, though not in front of the first
    // digit, and blanks are accepted around a number but not inside it. The lowest integer is
    // written as a subtraction because 2147483648 itself does not fit an int.
    struct Case {
        const char* text;
        TableValue expected;
    } cases[] = {
        {"42", TableValue(int32_t{42})},
        {" 42 ", TableValue(int32_t{42})},
        {"\t-7\n", TableValue(int32_t{-7})},
        {"+7", TableValue(int32_t{7})},
        {"007", TableValue(int32_t{7})},
        {"-0", TableValue(int32_t{0})},
        {"2147483647", TableValue(int32_t{2147483647})},
        {"-2147483648", TableValue(int32_t{-2147483647 - 1})},
        {"2147483648", TableValue(2147483648.0f)},
        {"1.5", TableValue(1.5f)},
        {" -1.25e2 ", TableValue(-125.0f)},
        {"1e3", TableValue(1000.0f)},
        {".5", TableValue(0.5f)},
        {"5.", TableValue(5.0f)},
        {"1,000", TableValue(1000.0f)},
        {"1,000.5", TableValue(1000.5f)},
        {"1.50", TableValue(1.5f)},
        {"", TableValue(std::string())},
        {"abc", TableValue(std::string("abc"))},
        {"1 2", TableValue(std::string("1 2"))},
        {",5", TableValue(std::string(",5"))},
        {"- 5", TableValue(std::string("- 5"))},
        {"1e", TableValue(std::string("1e"))},
        {"0x10", TableValue(std::string("0x10"))},
        {"inf", TableValue(std::string("inf"))},
        {"NaN", TableValue(std::string("NaN"))},
        {"1e39", TableValue(std::string("1e39"))},  // beyond the float range
        {"1.0.0", TableValue(std::string("1.0.0"))},
    };
    for (const Case& c : cases) EXPECT_EQ(TableValue::Typed(c.text), c.expected) << "[" << c.text << "]";
}

TEST(CSVReaderValues, TextFormIsTheShortestNumberText) {
    // The text is built from the typed value, not from the source, so leading zeros and trailing
    // decimals are lost.
    EXPECT_EQ(TableValue::Typed("007").ToText(), "7");
    EXPECT_EQ(TableValue::Typed("1.50").ToText(), "1.5");
    EXPECT_EQ(TableValue::Typed("1e3").ToText(), "1000");
    EXPECT_EQ(TableValue::Typed("0.1").ToText(), "0.1");
    EXPECT_EQ(TableValue::Typed("Prefabs/Ninja_01").ToText(), "Prefabs/Ninja_01");
    // Whole numbers below 10^7 keep their digits; from 10^7 on the shortest form may use an exponent.
    EXPECT_EQ(TableValue::Typed("1,000,000").ToText(), "1000000");
    // The exponent form -1e+05 would be one character shorter, so this case shows that the digits
    // are kept for whole numbers of this size.
    EXPECT_EQ(TableValue::Typed("-100000.0").ToText(), "-100000");
    EXPECT_EQ(TableValue::Typed("1e7").ToText(), "1e+07");
    EXPECT_EQ(TableValue::Typed("0.00001").ToText(), "1e-05");
    // Every float reads back as itself from its text form.
    for (float f : {0.1f, 1.0f / 3.0f, 3.0e9f, 1.17549435e-38f, 16777217.0f, 1e6f, -9999999.0f, 1e7f})
        EXPECT_EQ(CSVReader::ParseFloat32(CSVReader::FormatFloat(f)), f);
}

TEST(CSVReaderParse, HeaderOnlyOrNoLineBreakGivesNoRows) {
    EXPECT_TRUE(CSVReader::ParseData("").empty());
    EXPECT_TRUE(CSVReader::ParseData("Level,Name").empty());
    // The break leaves an empty second line, and an empty first field ends the table.
    EXPECT_TRUE(CSVReader::ParseData("Level,Name\n").empty());
    EXPECT_TRUE(CSVReader::ParseData("Level,Name\r\n").empty());
}

TEST(CSVReaderParse, AnEmptyFirstFieldEndsTheTable) {
    const TableRows blank = CSVReader::ParseData("A,B\n1,x\n2,y\n\n3,z\n");
    // The blank fourth line stops the reading, so the row starting with 3 is never reached.
    ASSERT_EQ(blank.size(), 2u);
    EXPECT_EQ(*blank[1].Find("A"), TableValue(int32_t{2}));

    const TableRows comma = CSVReader::ParseData("A,B\r\n1,x\r\n,y\r\n3,z\r\n");
    // The second column of ,y is filled, but only the first field decides, so reading stops after
    // one row.
    EXPECT_EQ(comma.size(), 1u);

    // A field of blanks is not empty: the row is kept with its blank text.
    const TableRows spaces = CSVReader::ParseData("A,B\n \n3,z\n");
    ASSERT_EQ(spaces.size(), 2u);
    EXPECT_EQ(*spaces[0].Find("A"), TableValue(std::string(" ")));
}

TEST(CSVReaderParse, RowsTakeTheColumnsPresentInBothHeaderAndLine) {
    const TableRows rows = CSVReader::ParseData("A,B,C\n1,2\n4,5,6,7\n");
    ASSERT_EQ(rows.size(), 2u);
    // The two counts show both limits: a short line leaves C out of its row, and the 7 in the
    // longer line has no header name and is dropped.
    EXPECT_EQ(rows[0].ColumnCount(), 2u);
    EXPECT_EQ(rows[0].Find("C"), nullptr);
    // HasColumn answers for the header while Find answers for this row, which lets a caller tell a
    // missing cell from an unknown column.
    EXPECT_TRUE(rows[0].HasColumn("C"));
    EXPECT_EQ(rows[1].ColumnCount(), 3u);
    EXPECT_EQ(*rows[1].Find("C"), TableValue(int32_t{6}));
    EXPECT_EQ(rows[0].Line(), 2);
    EXPECT_EQ(rows[1].Line(), 3);
}

TEST(CSVReaderParse, ALaterEqualHeaderNameWinsAndNamesAreUsedAsCut) {
    const TableRows rows = CSVReader::ParseData("A,\"B\", A \nx,y,z\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Find("B"), nullptr);  // header names keep their quotes and blanks
    EXPECT_EQ(*rows[0].Find("\"B\""), TableValue(std::string("y")));
    EXPECT_EQ(*rows[0].Find(" A "), TableValue(std::string("z")));

    const TableRows twice = CSVReader::ParseData("A,B,A\n1,2,3\n1,2\n");
    // The third field overwrites the value that the first one stored under the same name.
    EXPECT_EQ(*twice[0].Find("A"), TableValue(int32_t{3}));
    EXPECT_EQ(*twice[1].Find("A"), TableValue(int32_t{1}));  // the later A is beyond this line
    // Three fields were read but two share a name, so two columns remain.
    EXPECT_EQ(twice[0].ColumnCount(), 2u);
}

TEST(CSVReaderParse, AQuotedFieldWithCommasAndDoubledQuotesIsOneValue) {
    const TableRows rows = CSVReader::ParseData("ID,Text,N\n1,\"Hello, \"\"ninja\"\", hi\",9\n");
    ASSERT_EQ(rows.size(), 1u);
    // Only the outer quotes go; the doubled ones inside reach the caller as they are, and both
    // commas stay in the text.
    EXPECT_EQ(*rows[0].Find("Text"), TableValue(std::string("Hello, \"\"ninja\"\", hi")));
    EXPECT_EQ(*rows[0].Find("N"), TableValue(int32_t{9}));
    EXPECT_FALSE(rows[0].HasUnpairedQuote());
    EXPECT_TRUE(CSVReader::ParseData("A,B\n1,x\"y\n")[0].HasUnpairedQuote());
}

TEST(CSVReaderParse, WarnsNamingTheLineWhenRowsAreLeftUnread) {
    LogCapture log;
    CSVReader::ParseData("A\n1\n\n2\n", "Table_Test.csv");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Table_Test.csv line 3"));
    // Drops the first warning, so the count below belongs to the second parse alone.
    engine::Log::ClearCapture();
    CSVReader::ParseData("A\n1\n\n", "Table_Test.csv");  // a trailing break is no loss
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

TEST(CSVReaderEncoding, ByteOrderMarkSelectsUtf8AndAnythingElseCp949) {
    EXPECT_EQ(CSVReader::GetFileEncoding({0xEF, 0xBB, 0xBF, 'a'}), TableEncoding::Utf8);
    EXPECT_EQ(CSVReader::GetFileEncoding({0xEF, 0xBB, 0xBF}), TableEncoding::Utf8);
    EXPECT_EQ(CSVReader::GetFileEncoding({0xEF, 0xBB}), TableEncoding::Cp949);
    // These two bytes are the UTF-16 mark; with no UTF-8 mark present the file still counts as
    // CP949.
    EXPECT_EQ(CSVReader::GetFileEncoding({0xFF, 0xFE, 'a', 0}), TableEncoding::Cp949);
    EXPECT_EQ(CSVReader::GetFileEncoding({}), TableEncoding::Cp949);
}

TEST(CSVReaderEncoding, Utf8WithMarkAndCp949WithoutGiveTheSameKoreanText) {
    const std::string text = "ID,KOR\n1,닌자가 가득 찼어요!\n2,똠방각하\n";  // 똠 is outside EUC-KR, inside CP949
    const std::string utf8 = kBom + text;
    const std::string cp949 = engine::Utf8ToCp949(text);
    // If the conversion handed the text back unchanged, the second half would not be testing CP949
    // at all.
    ASSERT_NE(cp949, text);
    const TableRows a = CSVReader::ParseData(
        CSVReader::DecodeTableBytes(std::vector<uint8_t>(utf8.begin(), utf8.end())));
    const TableRows b = CSVReader::ParseData(
        CSVReader::DecodeTableBytes(std::vector<uint8_t>(cp949.begin(), cp949.end())));
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(*a[i].Find("KOR"), *b[i].Find("KOR"));
    // The loop proves only that both readings agree; the literal also catches both being wrong in
    // the same way.
    EXPECT_EQ(a[1].Find("KOR")->Text(), "똠방각하");
}

TEST(CSVReaderEncoding, Utf8WithoutMarkIsReadAsCp949WithAWarningNamingTheFile) {
    LogCapture log;
    const std::string text = "ID,KOR\n1,닌자\n";
    // The decoded text is ignored here, as only the warning matters.
    CSVReader::DecodeTableBytes(std::vector<uint8_t>(text.begin(), text.end()), "Table_Language.csv");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Table_Language.csv: no UTF-8 byte-order mark"));
}

using CSVReaderFileTest = DataTest;

TEST_F(CSVReaderFileTest, ReadNewHandsRowsBeforeReturningOrNoneForAMissingFile) {
    WriteTable("Table_Test", "A,B\n1,\"x,y\"\n");
    std::optional<TableRows> got;
    int calls = 0;
    CSVReader::instance()->ReadNew("Table/Table_Test", [&](std::optional<TableRows> rows) {
        ++calls;
        got = std::move(rows);
    });
    // The callback has to run before ReadNew returns, because the checks read its results straight
    // away and it writes to locals by reference.
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), 1u);
    EXPECT_EQ(*(*got)[0].Find("B"), TableValue(std::string("x,y")));

    LogCapture log;
    calls = 0;
    CSVReader::instance()->ReadNew("Table/Table_Missing", [&](std::optional<TableRows> rows) {
        ++calls;
        got = std::move(rows);
    });
    EXPECT_EQ(calls, 1);
    // got still held the rows of the first read, so it can be empty now only if the callback was
    // handed none.
    EXPECT_FALSE(got.has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no file Table/Table_Missing"));
}

TEST_F(CSVReaderFileTest, ReaderSurvivesASceneChangeAsOneInstance) {
    CSVReader* reader = CSVReader::instance();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->gameObject()->scene(), -1);  // kept across scene loads
    EXPECT_EQ(CSVReader::instance(), reader);
}

TEST_F(CSVReaderFileTest, ReadNewFromDataParsesTheText) {
    std::size_t rows = 0;
    // The 99 keeps a missing result apart from an empty table, which would give 0.
    CSVReader::instance()->ReadNewFromData("A\n1\n2\n", [&](std::optional<TableRows> r) { rows = r ? r->size() : 99; });
    EXPECT_EQ(rows, 2u);
}

TEST_F(CSVReaderFileTest, ReadKeepsValuesUncleanedAndRead2ListsCleanedValuesInColumnOrder) {
    // The file holds a backslash followed by n, not a line break. The first row has one field more
    // than the header, the second one fewer, and the blank line hides the row starting with 8 from
    // both readers.
    WriteTable("Table_Raw", "A,B\n\"5\",x\\ny,extra\n7\n\n8,9\n");
    const TableRows raw = CSVReader::Read("Table/Table_Raw");
    ASSERT_EQ(raw.size(), 2u);
    // With its quotes still on, the field is not a number and stays text; Read2 cleans before
    // typing and gets the integer 5.
    EXPECT_EQ(*raw[0].Find("A"), TableValue(std::string("\"5\"")));
    EXPECT_EQ(*raw[0].Find("B"), TableValue(std::string("x\\ny")));

    const auto lists = CSVReader::Read2("Table/Table_Raw");
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_EQ(lists[0].size(), 2u);  // bounded by the header's two names
    EXPECT_EQ(lists[0][0], TableValue(int32_t{5}));
    EXPECT_EQ(lists[0][1], TableValue(std::string("x\ny")));
    // The short line gives a list of one value; nothing is padded up to the header's width.
    EXPECT_EQ(lists[1].size(), 1u);

    LogCapture log;
    EXPECT_TRUE(CSVReader::Read("Table/Nothing").empty());
    EXPECT_TRUE(CSVReader::Read2("Table/Nothing").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no file Table/Nothing"));
}

}  // namespace
