// A copy of the packaged data folder whose tables a test may edit: the pictures and fonts are
// linked, the seven tables copied. Reset DataManager before loading a game from it and after.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

inline std::filesystem::path ModdedAssets(const std::filesystem::path& where) {
    namespace fs = std::filesystem;
    const fs::path shipped = std::getenv("SR_TEST_ASSETS");
    fs::remove_all(where);
    fs::create_directories(where / "Table");
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "Table") fs::create_directory_symlink(entry.path(), where / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "Table"))
        fs::copy_file(entry.path(), where / "Table" / entry.path().filename());
    return where;
}

// Replaces the first line of a table that starts with `prefix` (whole line, without its end).
inline bool ReplaceTableLine(const std::filesystem::path& table, const std::string& prefix, const std::string& line) {
    std::ifstream in(table, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    size_t at = text.find("\n" + prefix);
    if (at == std::string::npos) return false;
    ++at;
    size_t end = text.find('\n', at);
    if (end != std::string::npos && end > at && text[end - 1] == '\r') --end;
    text.replace(at, (end == std::string::npos ? text.size() : end) - at, line);
    std::ofstream(table, std::ios::binary | std::ios::trunc) << text;
    return true;
}

}  // namespace testing_support
