/*
 * Keeps copies of the save document as files in one folder, using the file name as the only index:
 * it carries the time and the kind, and sorting the names gives the age. Keep writes a copy and
 * then prunes the oldest ones. Newest and DropNewest work on the copies that are not rolling,
 * while Entries describes both kinds for display. Nothing is cached, so each call lists the folder
 * again.
 */
#include "save/SaveBackup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "save/SaveDocument.h"

namespace fs = std::filesystem;

namespace SaveBackup {

namespace {

constexpr const char* kRollingTail = "-play.json";

// Twelve digits: names sort in time order. Rolling backups end in "-play.json".
std::string FileName(int64_t seconds, int extra, Kind kind) {
    const char* tail = kind == Kind::Rolling ? kRollingTail : ".json";
    char buf[64];
    // The number appears only when the plain name is taken: a second copy of the same kind within
    // one second gets "-01" after the digits.
    if (extra == 0)
        std::snprintf(buf, sizeof buf, "backup-%012lld%s", static_cast<long long>(seconds), tail);
    else
        std::snprintf(buf, sizeof buf, "backup-%012lld-%02d%s", static_cast<long long>(seconds), extra, tail);
    return buf;
}

bool IsRolling(const std::string& path) { return path.ends_with(kRollingTail); }

bool IsBackupName(const std::string& name) {
    // The prefix and the ending take 7 + 5 = 12 characters, so a longer name has something between
    // them; "backup-.json" is turned away.
    return name.rfind("backup-", 0) == 0 && name.size() > 12 && name.ends_with(".json");
}

}  // namespace

std::string Folder() { return engine::Application::persistentDataPath() + "/backups"; }

std::vector<std::string> List() {
    std::vector<std::string> files;
    std::error_code ec;
    // A folder that does not exist yet sets `ec` instead of throwing, and the list comes back
    // empty.
    for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && IsBackupName(it->path().filename().string())) files.push_back(it->path().string());
    // The paths share one folder, so comparing whole paths compares the file names.
    std::sort(files.begin(), files.end());
    return files;
}

bool Keep(const std::string& document, const std::string& reason, Kind kind) {
    const int64_t now = engine::WallClock::Now();
    std::string path;
    for (int extra = 0; extra < 100; ++extra) {
        path = Folder() + "/" + FileName(now, extra, kind);
        std::error_code ec;
        if (!fs::exists(path, ec)) break;
    }
    if (!engine::Application::WriteAllText(path, document)) {
        engine::Log::Error("SaveBackup: cannot write " + path + "; check that the folder " + Folder() + " is writable");
        // Returning before the pruning means a failed write never costs an older backup.
        return false;
    }
    engine::Log::Info("SaveBackup: " + reason + " is kept in " + path);
    std::vector<std::string> files = List();
    // Both kinds count towards the same limit, and the oldest file goes first whatever its kind.
    while (files.size() > kMaxBackups) {
        std::error_code ec;
        fs::remove(files.front(), ec);
        // The entry leaves the list even if the file could not be removed; otherwise the loop
        // would never end.
        files.erase(files.begin());
    }
    return true;
}

std::vector<std::string> LoadBackups() {
    std::vector<std::string> files = List();
    std::erase_if(files, IsRolling);
    return files;
}

std::optional<std::string> Newest() {
    const std::vector<std::string> files = LoadBackups();
    if (files.empty()) return std::nullopt;
    return engine::Application::ReadAllText(files.back(), SaveDocument::kMaxBytes + 1);
}

void DropNewest() {
    // Uses the same filtered list as Newest, so it removes the file Newest just read, provided no
    // backup was added in between.
    const std::vector<std::string> files = LoadBackups();
    if (files.empty()) return;
    std::error_code ec;
    fs::remove(files.back(), ec);
}

std::optional<std::string> ReadFile(const std::string& path) {
    auto text = engine::Application::ReadAllText(path, SaveDocument::kMaxBytes + 1);
    if (!text) engine::Log::Error("SaveBackup: cannot read " + path + "; check the file's permissions");
    return text;
}

std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    const std::vector<std::string> files = List();
    // The list is oldest first, so walking it backwards puts the newest entry on top.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        Entry e;
        e.path = *it;
        e.rolling = IsRolling(*it);
        const std::string name = fs::path(*it).filename().string();
        // Skips the 7 characters of "backup-"; parsing stops at the first non-digit, so
        // "backup-000812345678-01-play.json" gives 812345678. The explicit base 10 keeps the
        // leading zeros from meaning octal.
        e.time = std::strtoll(name.c_str() + 7, nullptr, 10);
        const std::optional<std::string> text = ReadFile(*it);
        if (!text) {
            // An unreadable or damaged file still gets an entry, with its path, time and reason
            // but without `ok` being set, so one bad file does not hide the others.
            e.error = "cannot be read";
        } else {
            const SaveDocument::ReadResult read = SaveDocument::Read(*text);
            if (read.ok) {
                e.ok = true;
                e.gold = read.info.Gold;
                e.enemyLevel = read.info.Enemy;
                for (const auto& [id, ninja] : read.info.Ninja) e.topNinja = std::max(e.topNinja, ninja.lv);
            } else {
                e.error = read.error;
                engine::Log::Warning("SaveBackup: " + *it + " is damaged and cannot be restored: " + read.error);
            }
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace SaveBackup
