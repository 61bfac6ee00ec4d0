#include "data/CSVReader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/TextDecode.h"

namespace {

constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view TrimQuotes(std::string_view s) {
    while (!s.empty() && s.front() == '"') s.remove_prefix(1);
    while (!s.empty() && s.back() == '"') s.remove_suffix(1);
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
    std::size_t quotesAfter = CountQuotes(line);
    std::size_t start = 0;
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
// which are most cells: a field with no backslash cleans to a view of itself.
TableValue TypedField(std::string_view field, bool clean) {
    std::string_view view = field;
    if (clean) {
        view = TrimQuotes(field);
        if (view.find('\\') != std::string_view::npos) return TableValue::Typed(CSVReader::CleanValue(field));
    }
    if (std::optional<int32_t> i = CSVReader::ParseInt32(view)) return TableValue(*i);
    if (std::optional<float> f = CSVReader::ParseFloat32(view)) return TableValue(*f);
    return TableValue(std::string(view));
}

// The part of the reader shared by ParseData and Read: `clean` is false for Read.
TableRows ParseRows(std::string_view text, std::string_view source, bool clean) {
    TableRows rows;
    const std::vector<std::string_view> lines = CSVReader::SplitLines(text);
    if (lines.size() < 2) return rows;

    auto header = std::make_shared<std::vector<std::string>>();
    for (std::string_view name : CSVReader::SplitFields(lines[0])) header->emplace_back(name);

    rows.reserve(lines.size() - 1);
    std::vector<std::string_view> fields;
    fields.reserve(header->size() + 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        SplitFieldsInto(lines[i], fields);
        if (fields.empty() || fields[0].empty()) {
            if (!source.empty()) {
                std::size_t ignored = 0;
                for (std::size_t k = i + 1; k < lines.size(); ++k)
                    if (!TrimSpace(lines[k]).empty()) ++ignored;
                if (ignored > 0)
                    engine::Log::Warning(std::string(source) + " line " + std::to_string(i + 1) +
                                         ": the first field is empty, so the table ends here and " +
                                         std::to_string(ignored) + " later line(s) are not read");
            }
            break;
        }
        const std::size_t count = std::min(header->size(), fields.size());
        std::vector<TableValue> values;
        values.reserve(count);
        for (std::size_t j = 0; j < count; ++j)
            values.push_back(TypedField(fields[j], clean));
        rows.emplace_back(header, std::move(values), static_cast<int>(i + 1), CountQuotes(lines[i]) % 2 == 1);
    }
    return rows;
}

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
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        const bool pair = i + 1 < text.size() && ((c == '\r' && text[i + 1] == '\n') || (c == '\n' && text[i + 1] == '\r'));
        i += pair ? 2 : 1;
        start = i;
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

std::optional<int32_t> CSVReader::ParseInt32(std::string_view text) {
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
    return ParseRows(fileContent, sourceName, true);
}

void CSVReader::ReadNew(const std::string& file, const TableCallback& result) {
    const std::string path = engine::Application::dataPath() + "/" + file + ".csv";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        engine::Log::Error("no file " + file);
        result(std::nullopt);
        return;
    }
    const std::optional<std::vector<uint8_t>> bytes = engine::Application::ReadAllBytes(path);
    if (!bytes) {
        result(std::nullopt);  // ReadAllBytes logged why, with the path
        return;
    }
    const std::string name = DisplayName(file);
    const std::string text = DecodeTableBytes(*bytes, name);
    result(ParseData(text, name));
}

void CSVReader::ReadNewFromData(std::string_view fileContent, const TableCallback& result) {
    result(ParseData(fileContent));
}

TableRows CSVReader::Read(const std::string& file) {
    const std::optional<std::string> text = ReadPackagedText(file);
    if (!text) return {};
    return ParseRows(*text, DisplayName(file), false);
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
