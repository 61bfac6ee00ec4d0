/*
 * Deletes a file or a folder tree through the std::filesystem overloads that fill an error_code,
 * which Report turns into a log line and a bool.
 */
#include "save/FileRemoval.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Check.h"

namespace fs = std::filesystem;

namespace FileRemoval {

namespace {

bool Report(const std::error_code& ec, const std::string& path, const std::string& who, const std::string& consequence) {
    return SR_CHECK_DATA(!ec, who + ": cannot delete " + path + " (" + ec.message() + "); " + consequence);
}

}  // namespace

bool Remove(const std::string& path, const std::string& who, const std::string& consequence) {
    std::error_code ec;
    // The return value is ignored because it is also false for a path that did not exist; ec stays
    // clear then.
    fs::remove(path, ec);
    return Report(ec, path, who, consequence);
}

bool RemoveAll(const std::string& path, const std::string& who, const std::string& consequence) {
    std::error_code ec;
    fs::remove_all(path, ec);
    return Report(ec, path, who, consequence);
}

}  // namespace FileRemoval
