// Deleting stored files the game no longer needs (old backups, settled slot versions, read
// messages, scratch folders). A delete that fails is a data error of the folder: logged with the
// path and the reason, and false, so the caller can keep what it depends on. A path already gone
// is no failure.
#pragma once

#include <string>

namespace FileRemoval {

// Deletes the file; `who` opens the error line and `consequence` says what stays behind.
bool Remove(const std::string& path, const std::string& who, const std::string& consequence);
// The same for a folder and everything in it.
bool RemoveAll(const std::string& path, const std::string& who, const std::string& consequence);

}  // namespace FileRemoval
