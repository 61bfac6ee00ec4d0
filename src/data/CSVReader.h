// The table reader: turns one comma-separated table file into rows of typed values.
//
// Text: UTF-8 after a byte-order mark, otherwise CP949. Lines end at CR LF, LF CR, LF or CR.
// The first line names the columns. A field ends at a comma followed by an even number of
// double quotes up to the end of the line (commas inside quoted text do not cut). Reading stops
// at the first line whose first field is empty. Values are cleaned (outer quotes, "\n" escapes,
// stray backslashes) and typed: 32-bit integer, else 32-bit float, else text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Singleton.h"

// One cell: an integer, a float or text, as the typing rule decided.
class TableValue {
public:
    TableValue() : value(std::string()) {}
    explicit TableValue(int32_t v) : value(v) {}
    explicit TableValue(float v) : value(v) {}
    explicit TableValue(std::string v) : value(std::move(v)) {}

    // Integer if the text reads as one, else float if it reads as one, else the text itself.
    static TableValue Typed(std::string text);

    bool IsInt() const { return std::holds_alternative<int32_t>(value); }
    bool IsFloat() const { return std::holds_alternative<float>(value); }
    bool IsText() const { return std::holds_alternative<std::string>(value); }
    int32_t Int() const { return std::get<int32_t>(value); }
    float Float() const { return std::get<float>(value); }
    const std::string& Text() const { return std::get<std::string>(value); }
    // Decimal integer, float (FormatFloat: "1.5", "1000000", "1e+07") or the text.
    std::string ToText() const;

    bool operator==(const TableValue& other) const { return value == other.value; }

private:
    std::variant<int32_t, float, std::string> value;
};

// One data line of a table: values by column position, named by the shared header.
class TableRow {
public:
    TableRow(std::shared_ptr<const std::vector<std::string>> header, std::vector<TableValue> values, int line,
             bool unpairedQuote)
        : header(std::move(header)), values(std::move(values)), line(line), unpairedQuote(unpairedQuote) {}

    // The value of the column; with two equal header names the later position wins. None when
    // the line is too short for the column or the header lacks it.
    const TableValue* Find(std::string_view column) const;
    // Distinct column names with their values, in header order.
    std::vector<std::pair<std::string, TableValue>> Entries() const;
    // Number of distinct column names present.
    std::size_t ColumnCount() const { return Entries().size(); }
    // True when the header names the column (the line may still be too short for it).
    bool HasColumn(std::string_view column) const;
    // Line number in the file, from 1 (the header is line 1).
    int Line() const { return line; }
    // True when the line holds an odd number of double quotes, which joins the fields after it.
    bool HasUnpairedQuote() const { return unpairedQuote; }

private:
    std::shared_ptr<const std::vector<std::string>> header;
    std::vector<TableValue> values;
    int line;
    bool unpairedQuote;
};

using TableRows = std::vector<TableRow>;
// Receives the rows of a read, or none when the file could not be read.
using TableCallback = std::function<void(std::optional<TableRows> rows)>;

// A table's text cut into its lines, with the header's names and the data lines that ParseData
// would turn into rows, their fields left as written: what the catalogue files its records
// from without typing every cell. Holds views of the text, which must outlive it.
class TableLines {
public:
    // Cuts the text; a non-empty source name ("Table_Ninja.csv") warns, as ParseData does, about
    // lines left unread after an empty first field.
    explicit TableLines(std::string_view text, std::string_view sourceName = {});
    // Column names of the first line; empty when the text has no line after it.
    const std::vector<std::string>& Header() const { return header; }
    // Data lines before the first one whose first field is empty.
    std::size_t RowCount() const { return rowCount; }
    // Splits data line r (from 0) into `fields`, a vector the caller keeps from line to line.
    void Fields(std::size_t r, std::vector<std::string_view>& fields) const;
    // Line number of data line r in the file, from 1 (the header is line 1).
    static int Line(std::size_t r) { return static_cast<int>(r) + 2; }
    // True when data line r holds an odd number of double quotes, which joins the fields after it.
    bool HasUnpairedQuote(std::size_t r) const;
    // True when data line r holds a backslash, so that its cells need CleanValue's escape steps.
    bool HasBackslash(std::size_t r) const { return lines[r + 1].find('\\') != std::string_view::npos; }

private:
    std::vector<std::string_view> lines;
    std::vector<std::string> header;
    std::size_t rowCount = 0;
};
// Receives the lines of a read, or none (nullptr) when the file could not be read.
using TableLinesCallback = std::function<void(const TableLines* lines)>;

enum class TableEncoding { Utf8, Cp949 };

class CSVReader : public Immortal<CSVReader> {
public:
    // Reads data folder + "/" + file + ".csv" and hands its rows (none if unreadable) to result
    // before returning.
    void ReadNew(const std::string& file, const TableCallback& result);
    // ReadNew's read and warnings, handing the cut lines (nullptr if unreadable) instead of rows.
    void ReadLines(const std::string& file, const TableLinesCallback& result);
    // Lines, fields, cleaning and typing applied to a text. A non-empty source name ("Table_Ninja.csv")
    // makes the reader warn about lines left unread after an empty first field.
    static TableRows ParseData(std::string_view fileContent, std::string_view sourceName = {});
    // result(ParseData(fileContent)).
    void ReadNewFromData(std::string_view fileContent, const TableCallback& result);
    // UTF-8 when the bytes begin with EF BB BF, CP949 otherwise.
    static TableEncoding GetFileEncoding(const std::vector<uint8_t>& buffer);
    // Rows of the packaged text at file (".csv" or ".txt" is tried after the bare name fails),
    // with values typed but not cleaned. Empty when the file is missing.
    static TableRows Read(const std::string& file);
    // Rows of the packaged text at file as cleaned, typed values in column order, at most as many
    // per row as the header has names.
    static std::vector<std::vector<TableValue>> Read2(const std::string& file);

    // Building blocks, exposed for tests and tools.
    // Cuts at CR LF, LF CR, LF or CR, tried in that order at each position.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    // Cuts at commas outside quoted text; empty fields count. Linear in the line length.
    static std::vector<std::string_view> SplitFields(std::string_view line);
    // Outer quotes off, "\n" to a line feed, outer quotes off again, backslashes removed.
    static std::string CleanValue(std::string_view field);
    // CleanValue(field) without a copy when the field holds no backslash (most cells): a view of
    // the field, else of `scratch`, which then holds the cleaned text.
    static std::string_view CleanView(std::string_view field, std::string& scratch);
    // What CleanValue does to a field without backslashes: every double quote at either end off.
    static std::string_view TrimQuotes(std::string_view field) {
        while (!field.empty() && field.front() == '"') field.remove_prefix(1);
        while (!field.empty() && field.back() == '"') field.remove_suffix(1);
        return field;
    }
    // 32-bit decimal integer with optional sign and surrounding white space. One to nine plain
    // digits, most cells of the tables, are read here without a call; the rest by ParseInt32Text.
    static std::optional<int32_t> ParseInt32(std::string_view text) {
        if (text.empty() || text.size() > 9) return ParseInt32Text(text);
        int32_t value = 0;
        for (char c : text) {
            const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
            if (digit > 9) return ParseInt32Text(text);
            value = value * 10 + static_cast<int32_t>(digit);
        }
        return value;
    }
    static std::optional<int32_t> ParseInt32Text(std::string_view text);
    // 32-bit float: optional sign, digits with thousands commas, "." fraction, exponent, white
    // space around. Values outside the float range do not parse.
    static std::optional<float> ParseFloat32(std::string_view text);
    // Shortest text that reads back as the same float, except that whole numbers below 10^7 are
    // written in plain digits ("1000000", never "1e+06").
    static std::string FormatFloat(float value);
    // The decoded text of table file bytes (byte-order-mark rule); `source` names the file in
    // warnings about encoding trouble.
    static std::string DecodeTableBytes(const std::vector<uint8_t>& bytes, std::string_view source = {});
};
