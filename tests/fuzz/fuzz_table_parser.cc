// Any bytes as a table file: decoding and parsing must return, and what comes back must obey
// the format's own rules (fields rejoin into their line, rows stop at an empty first field,
// numbers read back from their text form unchanged, whole floats below 10^7 as integers).
// One input is one table of a few rows (the seeds are real rows of each shipped table): the rules
// hold line by line, so a longer input finds nothing new and only makes every run slower.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/CSVReader.h"
#include "engine/core/Log.h"

namespace {

constexpr std::size_t kMaxTableBytes = 4096;

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string Join(const std::vector<std::string_view>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += fields[i];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
    if (size > kMaxTableBytes) return -1;  // kept out of the corpus

    const std::vector<uint8_t> bytes(data, data + size);
    const std::string text = CSVReader::DecodeTableBytes(bytes, "Table_Fuzz.csv");
    const std::vector<std::string_view> lines = CSVReader::SplitLines(text);
    Check(!lines.empty());

    std::size_t dataLines = 0;  // lines before the first empty first field
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Check(lines[i].find_first_of("\r\n") == std::string_view::npos);
        const std::vector<std::string_view> fields = CSVReader::SplitFields(lines[i]);
        Check(!fields.empty());
        Check(Join(fields) == lines[i]);
        if (i > 0 && dataLines == i - 1 && !fields[0].empty()) ++dataLines;
        for (std::string_view f : fields) {
            const TableValue v = TableValue::Typed(CSVReader::CleanValue(f));
            if (v.IsInt()) Check(CSVReader::ParseInt32(v.ToText()) == v.Int());
            if (v.IsFloat()) Check(CSVReader::ParseFloat32(v.ToText()) == v.Float());
            // A whole float below 10^7 reads back through its text as that integer (int columns).
            if (v.IsFloat() && std::fabs(v.Float()) < 1e7f && v.Float() == std::trunc(v.Float()))
                Check(CSVReader::ParseInt32(v.ToText()) == static_cast<int32_t>(v.Float()));
        }
    }

    const TableRows rows = CSVReader::ParseData(text, "Table_Fuzz.csv");
    Check(rows.size() == (lines.size() < 2 ? 0 : dataLines));
    const std::size_t headerSize = CSVReader::SplitFields(lines[0]).size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Check(rows[r].Line() == static_cast<int>(r) + 2);
        Check(rows[r].ColumnCount() <= headerSize);
    }
    return 0;
}
