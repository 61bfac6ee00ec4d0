#pragma once
// Local backups of the progress, taken before a cloud load replaces it: each one is the save
// document of the moment, a file "backup-<seconds since 1970>.json" in backups/ of the persistent
// folder. The newest kMaxBackups are kept. Restoring takes the newest one and removes it, so a
// second restore goes one load further back.

#include <optional>
#include <string>
#include <vector>

namespace SaveBackup {

inline constexpr std::size_t kMaxBackups = 10;

// The backup folder of the persistent folder.
std::string Folder();
// Writes `document` as the newest backup and drops the oldest beyond kMaxBackups; false (logged)
// when the folder cannot be written.
bool Keep(const std::string& document);
// Backup files, oldest first (full paths).
std::vector<std::string> List();
// The newest backup's text, or none.
std::optional<std::string> Newest();
// Removes the newest backup (after it was restored).
void DropNewest();

}  // namespace SaveBackup
