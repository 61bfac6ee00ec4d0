/*
 * Stores save documents as numbered files and works out everything about them from the folder and
 * the file names; there is no index to keep in step. List is the base of the rest: Keep takes the
 * next number and the files to drop from it, and LoadBackups filters it for the undo, which reads
 * with Newest and then removes with DropNewest. Entries walks it backwards and checks each
 * document for display.
 */
#include "save/SaveBackup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "save/FileRemoval.h"
#include "save/SaveDocument.h"

namespace fs = std::filesystem;

namespace SaveBackup {

namespace {

constexpr const char* kRollingTail = "-play.json";
constexpr const char* kPrefix = "backup-";

// "backup-<12-digit seconds>-n<10-digit sequence>" and ".json" or "-play.json". The sequence orders
// the backups: the clock may have been wound back since the last one.
std::string FileName(int64_t seconds, int64_t sequence, Kind kind) {
    const char* tail = kind == Kind::Rolling ? kRollingTail : ".json";
    // The longest name fits: 7 bytes of prefix, two numbers of up to 20 characters, "-n", a tail
    // of 10 and the terminator make 60.
    char buf[80];
    std::snprintf(buf, sizeof buf, "%s%012lld-n%010lld%s", kPrefix, static_cast<long long>(seconds),
                  static_cast<long long>(sequence), tail);
    return buf;
}

bool IsRolling(const std::string& path) { return path.ends_with(kRollingTail); }

bool IsBackupName(const std::string& name) {
    // "backup-.json" is exactly 12 characters long, so a longer name has at least one character
    // between prefix and ending. Rolling names end in ".json" as well and pass.
    return name.rfind(kPrefix, 0) == 0 && name.size() > 12 && name.ends_with(".json");
}

// What a file name tells. Names written before the sequence ("backup-<seconds>[-NN][-play].json")
// have none and count as older than every numbered one, in the order of their names.
struct NameParts {
    int64_t seconds = 0;
    int64_t sequence = -1;  // -1: none
};

NameParts Parse(const std::string& name) {
    NameParts parts;
    // The name must start with the prefix, which is skipped unchecked; the names passed here have
    // gone through IsBackupName.
    const char* p = name.c_str() + std::strlen(kPrefix);
    char* end = nullptr;
    parts.seconds = std::strtoll(p, &end, 10);
    // Each test runs only if the one before held, so nothing is read past the terminator.
    // "backup-000000000100-n0000000003.json" gives seconds 100 and sequence 3;
    // "backup-100-02.json" has no "n" and keeps -1.
    if (end && end[0] == '-' && end[1] == 'n' && std::isdigit(static_cast<unsigned char>(end[2])))
        parts.sequence = std::strtoll(end + 2, nullptr, 10);
    return parts;
}

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

}  // namespace

std::string Folder() { return engine::Application::persistentDataPath() + "/backups"; }

std::vector<std::string> List() {
    std::vector<std::pair<std::pair<int64_t, std::string>, std::string>> keyed;
    std::error_code ec;
    // The error code keeps the iterator from throwing: a folder that does not exist yet gives an
    // empty list.
    for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && IsBackupName(name))
            keyed.push_back({{Parse(name).sequence, name}, it->path().string()});
    }
    // Sorted by sequence first and by name among equals, so the unnumbered files with their -1
    // come to the front.
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> files;
    for (auto& [key, path] : keyed) files.push_back(std::move(path));
    return files;
}

bool Keep(const std::string& document, const std::string& reason, Kind kind) {
    int64_t sequence = 1;
    // With 7 as the highest number the new file gets 8. Unnumbered files yield -1 + 1 = 0, so a
    // folder holding only those starts at 1.
    for (const std::string& file : List()) sequence = std::max(sequence, Parse(NameOf(file)).sequence + 1);
    const std::string path = Folder() + "/" + FileName(engine::WallClock::Now(), sequence, kind);
    // Old files are dropped only after this write succeeded, so a failed one costs no backup.
    if (!engine::Application::WriteAllText(path, document)) {
        engine::Log::Error("SaveBackup: cannot write " + path + "; check that the folder " + Folder() + " is writable");
        return false;
    }
    engine::Log::Info("SaveBackup: " + reason + " is kept in " + path);
    std::vector<std::string> files = List();
    // The oldest go; never the one just written.
    std::erase(files, path);
    // One that cannot go stays (a backup too many), and the next oldest is not taken in its place.
    while (files.size() + 1 > kMaxBackups && !files.empty()) {
        FileRemoval::Remove(files.front(), "SaveBackup", "the folder keeps an old backup beyond the newest " +
                                                             std::to_string(kMaxBackups));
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
    // None can mean that there is no load backup or that it could not be read. The text is
    // returned without checking the document.
    const std::vector<std::string> files = LoadBackups();
    if (files.empty()) return std::nullopt;
    return engine::Application::ReadAllText(files.back(), SaveDocument::kMaxBytes + 1);
}

bool DropNewest() {
    // The newest is looked up afresh, so this must run before another load backup is kept, or that
    // one would be removed instead. Nothing to remove counts as success.
    const std::vector<std::string> files = LoadBackups();
    if (files.empty()) return true;
    return FileRemoval::Remove(files.back(), "SaveBackup", "the undone load's backup stays the newest");
}

std::optional<std::string> ReadFile(const std::string& path) {
    auto text = engine::Application::ReadAllText(path, SaveDocument::kMaxBytes + 1);
    if (!text) engine::Log::Error("SaveBackup: cannot read " + path + "; check the file's permissions");
    return text;
}

std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    const std::vector<std::string> files = List();
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        Entry e;
        e.path = *it;
        e.rolling = IsRolling(*it);
        e.time = Parse(NameOf(*it)).seconds;
        const std::optional<std::string> text = ReadFile(*it);
        // A file that fails is still listed, with ok false, its error text and the time from its
        // name; its gold and levels stay 0.
        if (!text) {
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
