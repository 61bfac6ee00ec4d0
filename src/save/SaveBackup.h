#pragma once
// Local backups of the progress, taken before a cloud load or an import replaces it and every ten
// minutes of play: each one is the save document of the moment, a file
// "backup-<seconds since 1970>-n<sequence>.json" in backups/ of the persistent folder (rolling ones
// end in "-play.json"). The sequence, one above the highest in the folder, orders them: the clock
// may go back. Files named by the time alone (earlier versions) count as older than every numbered
// one. The newest kMaxBackups of both kinds are kept, the one just written always among them. The undo of a load takes the
// newest load backup and removes it, so a second undo goes one load further back; the restore
// list can take any backup.

#include <optional>
#include <string>
#include <vector>

namespace SaveBackup {

inline constexpr std::size_t kMaxBackups = 10;
// Why a backup was taken: the undo of a load walks back through the load backups only.
enum class Kind { BeforeLoad, Rolling };
// Play seconds between two rolling backups.
inline constexpr float kRollingSeconds = 600;

// One backup as the restore list shows it.
struct Entry {
    std::string path;
    int64_t time = 0;      // seconds since 1970 when it was taken, from the file name
    bool ok = false;       // the document passes its checks
    bool rolling = false;  // taken during play, not before a load
    int gold = 0;
    int enemyLevel = 0;
    int topNinja = 0;      // highest ninja level on the field
    std::string error;     // why a damaged backup cannot be restored
};

// The backup folder of the persistent folder.
std::string Folder();
// Writes `document` as the newest backup and drops the oldest beyond kMaxBackups; false (logged)
// when the folder cannot be written.
bool Keep(const std::string& document, const std::string& reason = "the progress before the load",
          Kind kind = Kind::BeforeLoad);
// Backup files, oldest first (in the order of writing; full paths).
std::vector<std::string> List();
// Load backups (not rolling ones), oldest first.
std::vector<std::string> LoadBackups();
// The newest load backup's text, or none.
std::optional<std::string> Newest();
// Removes the newest load backup (after it was restored); false (logged) when it cannot go.
bool DropNewest();
// Every backup, newest first, each read and checked (a file that does not parse is listed as
// damaged, with the reason, and left as it is).
std::vector<Entry> Entries();
// A backup's text, or none (logged) when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

}  // namespace SaveBackup
