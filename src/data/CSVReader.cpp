#include "data/CSVReader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/TextDecode.h"

namespace {

constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::size_t CountQuotes(std::string_view s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '"')); }

// "Table/Table_Ninja" -> "Table_Ninja.csv": the name designers know the file by.
std::string DisplayName(const std::string& file) {
    const std::size_t slash = file.find_last_of('/');
    return (slash == std::string::npos ? file : file.substr(slash + 1)) + ".csv";
}

// Strict UTF-8 check, used only to tell a designer that a file lost its byte-order mark.
bool LooksLikeUtf8WithNonAscii(const std::vector<uint8_t>& bytes) {
    bool nonAscii = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const uint8_t b = bytes[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        nonAscii = true;
        std::size_t length = 0;
        if (b >= 0xC2 && b <= 0xDF) length = 2;
        else if (b >= 0xE0 && b <= 0xEF) length = 3;
        else if (b >= 0xF0 && b <= 0xF4) length = 4;
        else return false;
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
        i += length;
    }
    return nonAscii;
}

int LineOfOffset(std::string_view text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') ++line;
        else if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) ++line;
    }
    return line;
}

// SplitFields into a vector the caller keeps from line to line (one allocation per table, not per line).
void SplitFieldsInto(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    // One search that stops at the first quote: most lines hold none.
    const bool quoted = line.find('"') != std::string_view::npos;
    std::size_t quotesAfter = quoted ? CountQuotes(line) : 0;
    std::size_t start = 0;
    if (!quoted) {
        // Most lines hold no quote, and then every comma cuts. Commas are found eight bytes at a
        // time: a branch per byte guessed wrong at every comma and cost a tenth of the table load.
        auto cut = [&](std::size_t comma) {
            fields.push_back(line.substr(start, comma - start));
            start = comma + 1;
        };
        std::size_t i = 0;
        if constexpr (std::endian::native == std::endian::little) {
            constexpr uint64_t kCommas = 0x2C2C2C2C2C2C2C2CULL;
            constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
            for (; i + 8 <= line.size(); i += 8) {
                uint64_t word;
                std::memcpy(&word, line.data() + i, sizeof word);
                const uint64_t x = word ^ kCommas;  // a zero byte where a comma was
                uint64_t zeros = ~(((x & kLow7) + kLow7) | x | kLow7);
                for (; zeros != 0; zeros &= zeros - 1)
                    cut(i + static_cast<std::size_t>(std::countr_zero(zeros)) / 8);
            }
        }
        for (; i < line.size(); ++i)
            if (line[i] == ',') cut(i);
        fields.push_back(line.substr(start));
        return;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            --quotesAfter;
        } else if (line[i] == ',' && quotesAfter % 2 == 0) {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(line.substr(start));
}

// TableValue::Typed(clean ? CleanValue(field) : field) without making a string for the numbers,
// which are most cells.
TableValue TypedField(std::string_view field, bool clean, std::string& scratch) {
    const std::string_view view = clean ? CSVReader::CleanView(field, scratch) : field;
    if (std::optional<int32_t> i = CSVReader::ParseInt32(view)) return TableValue(*i);
    if (std::optional<float> f = CSVReader::ParseFloat32(view)) return TableValue(*f);
    return TableValue(std::string(view));
}

// What SplitFieldsInto(line)[0].empty() says, without cutting the line: a line that is empty, or
// whose first comma cuts (an even number of quotes after it).
bool FirstFieldEmpty(std::string_view line) {
    return line.empty() || (line.front() == ',' && CountQuotes(line) % 2 == 0);
}

// The part of the reader shared by ParseData, ReadNew and Read: `clean` is false for Read.
TableRows ParseRows(const TableLines& table, bool clean) {
    TableRows rows;
    if (table.RowCount() == 0) return rows;
    auto header = std::make_shared<const std::vector<std::string>>(table.Header());
    rows.reserve(table.RowCount());
    std::vector<std::string_view> fields;
    fields.reserve(header->size() + 1);
    std::string scratch;
    for (std::size_t r = 0; r < table.RowCount(); ++r) {
        table.Fields(r, fields);
        const std::size_t count = std::min(header->size(), fields.size());
        std::vector<TableValue> values;
        values.reserve(count);
        for (std::size_t j = 0; j < count; ++j) values.push_back(TypedField(fields[j], clean, scratch));
        rows.emplace_back(header, std::move(values), TableLines::Line(r), table.HasUnpairedQuote(r));
    }
    return rows;
}

}  // namespace

// ---- TableLines ----

TableLines::TableLines(std::string_view text, std::string_view sourceName) {
    lines = CSVReader::SplitLines(text);
    if (lines.size() < 2) return;
    for (std::string_view name : CSVReader::SplitFields(lines[0])) header.emplace_back(name);
    std::size_t i = 1;
    while (i < lines.size() && !FirstFieldEmpty(lines[i])) ++i;
    rowCount = i - 1;
    if (i < lines.size() && !sourceName.empty()) {
        std::size_t ignored = 0;
        for (std::size_t k = i + 1; k < lines.size(); ++k)
            if (!TrimSpace(lines[k]).empty()) ++ignored;
        if (ignored > 0)
            engine::Log::Warning(std::string(sourceName) + " line " + std::to_string(i + 1) +
                                 ": the first field is empty, so the table ends here and " +
                                 std::to_string(ignored) + " later line(s) are not read");
    }
}

void TableLines::Fields(std::size_t r, std::vector<std::string_view>& fields) const {
    SplitFieldsInto(lines[r + 1], fields);
}

bool TableLines::HasUnpairedQuote(std::size_t r) const { return CountQuotes(lines[r + 1]) % 2 == 1; }

namespace {

// Packaged text files are named without their extension, as the tables are.
std::optional<std::string> ResolvePackaged(const std::string& file) {
    const std::string base = engine::Application::dataPath() + "/" + file;
    std::error_code ec;
    for (const char* ext : {"", ".csv", ".txt"}) {
        const std::string path = base + ext;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    engine::Log::Error("no file " + file);
    return std::nullopt;
}

std::optional<std::string> ReadPackagedText(const std::string& file) {
    const std::optional<std::string> path = ResolvePackaged(file);
    if (!path) return std::nullopt;
    const std::optional<std::vector<uint8_t>> bytes = engine::Application::ReadAllBytes(*path);
    if (!bytes) return std::nullopt;
    return CSVReader::DecodeTableBytes(*bytes, DisplayName(file));
}

}  // namespace

// ---- TableValue ----

TableValue TableValue::Typed(std::string text) {
    if (std::optional<int32_t> i = CSVReader::ParseInt32(text)) return TableValue(*i);
    if (std::optional<float> f = CSVReader::ParseFloat32(text)) return TableValue(*f);
    return TableValue(std::move(text));
}

std::string TableValue::ToText() const {
    if (IsInt()) return std::to_string(Int());
    if (IsFloat()) return CSVReader::FormatFloat(Float());
    return Text();
}

// ---- TableRow ----

const TableValue* TableRow::Find(std::string_view column) const {
    for (std::size_t j = values.size(); j-- > 0;)
        if ((*header)[j] == column) return &values[j];
    return nullptr;
}

bool TableRow::HasColumn(std::string_view column) const {
    return std::find(header->begin(), header->end(), column) != header->end();
}

std::vector<std::pair<std::string, TableValue>> TableRow::Entries() const {
    std::vector<std::pair<std::string, TableValue>> out;
    for (std::size_t j = 0; j < values.size(); ++j) {
        auto same = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == (*header)[j]; });
        if (same != out.end()) same->second = values[j];
        else out.emplace_back((*header)[j], values[j]);
    }
    return out;
}

// ---- CSVReader ----

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
    // The next CR and the next LF are each found by one search and searched for again only once
    // passed: tables are long lines of short fields, and a byte-by-byte loop was most of the cut.
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    std::size_t nextCr = text.find('\r');
    std::size_t nextLf = text.find('\n');
    for (std::size_t i; (i = std::min(nextCr, nextLf)) != std::string_view::npos;) {
        lines.push_back(text.substr(start, i - start));
        const char c = text[i];
        const bool pair = i + 1 < text.size() && ((c == '\r' && text[i + 1] == '\n') || (c == '\n' && text[i + 1] == '\r'));
        start = i + (pair ? 2 : 1);
        if (nextCr < start) nextCr = text.find('\r', start);
        if (nextLf < start) nextLf = text.find('\n', start);
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> CSVReader::SplitFields(std::string_view line) {
    // A comma cuts when the quotes after it pair up, i.e. when the quotes seen so far leave an
    // even count behind: one pass to count, one to cut.
    std::vector<std::string_view> fields;
    SplitFieldsInto(line, fields);
    return fields;
}

std::string_view CSVReader::CleanView(std::string_view field, std::string& scratch) {
    const std::string_view unquoted = TrimQuotes(field);
    if (unquoted.find('\\') == std::string_view::npos) return unquoted;
    scratch = CleanValue(field);
    return scratch;
}

std::string CSVReader::CleanValue(std::string_view field) {
    const std::string_view unquoted = TrimQuotes(field);
    // Most cells hold no backslash: the escape steps change nothing and the second trim finds
    // no quote at either end.
    if (unquoted.find('\\') == std::string_view::npos) return std::string(unquoted);
    std::string escaped;
    escaped.reserve(unquoted.size());
    for (std::size_t i = 0; i < unquoted.size(); ++i) {
        if (unquoted[i] == '\\' && i + 1 < unquoted.size() && unquoted[i + 1] == 'n') {
            escaped += '\n';
            ++i;
        } else {
            escaped += unquoted[i];
        }
    }
    const std::string_view again = TrimQuotes(escaped);
    std::string out;
    out.reserve(again.size());
    for (char c : again)
        if (c != '\\') out += c;
    return out;
}

std::optional<int32_t> CSVReader::ParseInt32Text(std::string_view text) {
    std::string_view s = TrimSpace(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    int64_t magnitude = 0;
    for (char c : s) {
        if (!IsDigit(c)) return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<float> CSVReader::ParseFloat32(std::string_view text) {
    std::string_view s = TrimSpace(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Checked by hand, then handed to from_chars without the sign and the thousands commas:
    // from_chars alone would accept "inf" and "nan" and reject "+1" and "1,000".
    // Digits beyond the buffer still read right: from_chars sees them through the long form.
    char shortForm[64];
    std::string longForm;
    const bool fits = s.size() <= sizeof shortForm;
    std::size_t length = 0;
    auto add = [&](char c) {
        if (fits) shortForm[length++] = c;
        else longForm += c;
    };
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    for (; i < s.size() && (IsDigit(s[i]) || (s[i] == ',' && mantissaDigits > 0)); ++i) {
        if (s[i] == ',') continue;
        add(s[i]);
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == '.') {
        add(s[i++]);
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            add(s[i]);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        add(s[i++]);
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) add(s[i++]);
        std::size_t exponentDigits = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i, ++exponentDigits) add(s[i]);
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    const char* first = fits ? shortForm : longForm.data();
    const char* last = fits ? shortForm + length : longForm.data() + longForm.size();
    float value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return std::nullopt;
    return negative ? -value : value;
}

std::string CSVReader::FormatFloat(float value) {
    char buffer[64];
    // Whole numbers below 10^7 keep their plain digits ("1000000", where the shortest form is
    // "1e+06"): int columns read a float cell through this text, and spreadsheet exports write
    // prices as "1,000,000" or 100000.0.
    const bool plainDigits = std::fabs(value) < 1e7f && value == std::trunc(value);
    const auto [end, ec] = plainDigits ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                                       : std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

TableEncoding CSVReader::GetFileEncoding(const std::vector<uint8_t>& buffer) {
    return engine::HasUtf8Bom(buffer) ? TableEncoding::Utf8 : TableEncoding::Cp949;
}

std::string CSVReader::DecodeTableBytes(const std::vector<uint8_t>& bytes, std::string_view source) {
    const bool utf8 = GetFileEncoding(bytes) == TableEncoding::Utf8;
    if (!utf8 && !source.empty() && LooksLikeUtf8WithNonAscii(bytes))
        engine::Log::Warning(std::string(source) +
                             ": no UTF-8 byte-order mark, so it is read as CP949, but its bytes look like UTF-8; "
                             "save it as UTF-8 with a byte-order mark");
    std::string text = engine::DecodeTableText(bytes);
    if (!source.empty()) {
        const std::string_view original(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const std::size_t bad = text.find(kReplacementChar);
        if (bad != std::string::npos && original.find(kReplacementChar) == std::string_view::npos)
            engine::Log::Warning(std::string(source) + " line " + std::to_string(LineOfOffset(text, bad)) +
                                 ": bytes that are not valid " + (utf8 ? "UTF-8" : "CP949") +
                                 " were replaced by U+FFFD");
    }
    return text;
}

TableRows CSVReader::ParseData(std::string_view fileContent, std::string_view sourceName) {
    return ParseRows(TableLines(fileContent, sourceName), true);
}

void CSVReader::ReadNew(const std::string& file, const TableCallback& result) {
    ReadLines(file, [&result](const TableLines* lines) {
        if (!lines) return result(std::nullopt);
        result(ParseRows(*lines, true));
    });
}

void CSVReader::ReadLines(const std::string& file, const TableLinesCallback& result) {
    const std::string path = engine::Application::dataPath() + "/" + file + ".csv";
    // A plain stat: std::filesystem::exists parses the path into parts first, which was a
    // noticeable share of loading the seven small tables.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        engine::Log::Error("no file " + file);
        result(nullptr);
        return;
    }
    const std::optional<std::vector<uint8_t>> bytes = engine::Application::ReadAllBytes(path);
    if (!bytes) {
        result(nullptr);  // ReadAllBytes logged why, with the path
        return;
    }
    const std::string name = DisplayName(file);
    const std::string text = DecodeTableBytes(*bytes, name);
    const TableLines lines(text, name);
    result(&lines);
}

void CSVReader::ReadNewFromData(std::string_view fileContent, const TableCallback& result) {
    result(ParseData(fileContent));
}

TableRows CSVReader::Read(const std::string& file) {
    const std::optional<std::string> text = ReadPackagedText(file);
    if (!text) return {};
    return ParseRows(TableLines(*text, DisplayName(file)), false);
}

std::vector<std::vector<TableValue>> CSVReader::Read2(const std::string& file) {
    std::vector<std::vector<TableValue>> rows;
    const std::optional<std::string> text = ReadPackagedText(file);
    if (!text) return rows;
    const std::vector<std::string_view> lines = SplitLines(*text);
    if (lines.size() < 2) return rows;
    const std::size_t columns = SplitFields(lines[0]).size();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = SplitFields(lines[i]);
        if (fields.empty() || fields[0].empty()) break;
        std::vector<TableValue> values;
        const std::size_t count = std::min(columns, fields.size());
        values.reserve(count);
        for (std::size_t j = 0; j < count; ++j) values.push_back(TableValue::Typed(CleanValue(fields[j])));
        rows.push_back(std::move(values));
    }
    return rows;
}
