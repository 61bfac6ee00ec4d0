/*
 * Keeps key-value settings in memory and writes them to a store file in batches. Setters and
 * deletes just record pending changes, which reads lay over the last committed rows, so a new
 * value is visible at once but reaches the file with Save. Save journals the batch if that is
 * switched on, commits it and then folds it into the committed rows. Everything hangs off one
 * static store without a lock, so calls must not overlap across threads.
 */
#include "engine/platform/PlayerPrefs.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The save journal, for the kill test: with $SR_SAVE_JOURNAL naming a file, every save appends
// what it is about to commit ("B", one line per change, "E", in one write) and, once the commit has
// returned, "C". A process killed between the two leaves a record without "C": the store may hold
// either side of it, never anything else. Keys and texts are hex so any byte survives. Off (one
// branch per save) without the variable.
class SaveJournal {
public:
    void OpenFromEnvironment() {
        // The journal stays open across Close and a later Open, which then goes on with the same
        // descriptor.
        if (fd >= 0) return;
        const char* path = std::getenv("SR_SAVE_JOURNAL");
        if (!path || !*path) return;
        // Opened for appending without truncation, so the records of an earlier, killed process
        // are kept.
        fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) Log::Warning(std::string("PlayerPrefs: cannot open the save journal ") + path);
    }
    bool Enabled() const { return fd >= 0; }
    void Append(const std::string& text) const {
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            // A write error ends the append, and the save itself goes ahead regardless.
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    static std::string Hex(std::string_view bytes) {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string out;
        out.reserve(bytes.size() * 2);
        for (unsigned char c : bytes) {
            out.push_back(kDigits[c >> 4]);
            out.push_back(kDigits[c & 15]);
        }
        // Fields are separated by spaces, so an empty one needs a visible mark. For comparison,
        // "a" followed by a newline gives "610a".
        return out.empty() ? "-" : out;
    }

private:
    int fd = -1;
};

// The values as saved and the changes since, over the platform's store file.
struct Prefs {
    std::unique_ptr<PrefsStore> file;
    std::string path;
    SaveJournal journal;

    // What the file holds as of the last load or save.
    PrefRows committed;
    // Changes since. A wipe applies before them.
    PrefChanges pending;
    // Kept as a flag so that the committed rows stay intact until the wipe has reached the file.
    bool wipePending = false;
    // The damaged file the last Open set aside, until it is taken.
    std::string setAside;

    // A pending entry without a value is a deletion and hides the committed row. With a=1 and b=2
    // committed, DeleteAll followed by SetInt("a", 7) makes a read 7 and b absent. The pointer
    // leads into the maps, so use it before the next change.
    const PrefValue* Find(const std::string& key) const {
        if (auto p = pending.find(key); p != pending.end()) return p->second ? &*p->second : nullptr;
        if (wipePending) return nullptr;
        auto c = committed.find(key);
        return c != committed.end() ? &c->second : nullptr;
    }
};

Prefs& TheStore() {
    static Prefs store;
    return store;
}

// After DeleteAll and SetInt("a", 5) the lines are "B", "W", "I 61 5" and "E". The wipe precedes
// the changes, in the order in which they take effect.
std::string JournalRecord(const Prefs& store) {
    std::string record = "B\n";
    if (store.wipePending) record += "W\n";
    for (const auto& [key, value] : store.pending) {
        if (!value) record += "D " + SaveJournal::Hex(key) + "\n";
        else if (value->isInt) record += "I " + SaveJournal::Hex(key) + " " + std::to_string(value->number) + "\n";
        else record += "S " + SaveJournal::Hex(key) + " " + SaveJournal::Hex(value->text) + "\n";
    }
    return record + "E\n";
}

// Call it after a successful commit, as it empties the pending set and moves the values out of it.
void ApplyPendingToCommitted(Prefs& store) {
    if (store.wipePending) store.committed.clear();
    for (auto& [key, value] : store.pending) {
        if (value) store.committed.insert_or_assign(key, std::move(*value));
        else store.committed.erase(key);
    }
    store.pending.clear();
    store.wipePending = false;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& filePath) {
    Prefs& store = TheStore();
    // Closing first saves the changes that belong to the old file before the path and rows are
    // replaced.
    if (store.file) Close();
    std::error_code ec;
    const fs::path parent = fs::path(filePath).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        Log::Error("PlayerPrefs: cannot create the folder of " + filePath + ": " + ec.message());
        return false;
    }
    store.path = filePath;
    PrefsOpened opened = OpenPrefsStore(filePath);
    // Taken over before the failure check, so TakeSetAside can report the file even when no store
    // was opened.
    store.setAside = std::move(opened.setAside);
    if (!opened.store) return false;
    store.file = std::move(opened.store);
    store.committed = std::move(opened.rows);
    store.journal.OpenFromEnvironment();
    return true;
}

void PlayerPrefs::Close() {
    Prefs& store = TheStore();
    if (!store.file) return;
    if (!store.pending.empty() || store.wipePending) Save();
    store.file.reset();
    store.committed.clear();
    store.path.clear();
}

// Hands the path over once; later calls get an empty string until another Open sets a file aside.
std::string PlayerPrefs::TakeSetAside() { return std::exchange(TheStore().setAside, std::string()); }

bool PlayerPrefs::IsOpen() { return TheStore().file != nullptr; }

std::string PlayerPrefs::FilePath() { return TheStore().path; }

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    const PrefValue* value = TheStore().Find(key);
    // A key that holds text yields the default rather than a conversion; GetString treats integers
    // the same way.
    return value && value->isInt ? value->number : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) { TheStore().pending.insert_or_assign(key, PrefValue::Int(value)); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const PrefValue* value = TheStore().Find(key);
    return value && !value->isInt ? value->text : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    TheStore().pending.insert_or_assign(key, PrefValue::Text(value));
}

bool PlayerPrefs::HasKey(const std::string& key) { return TheStore().Find(key) != nullptr; }

// Recorded as an empty optional instead of being dropped from pending, because the row may be in
// the file and Commit has to be told to remove it.
void PlayerPrefs::DeleteKey(const std::string& key) { TheStore().pending.insert_or_assign(key, std::nullopt); }

void PlayerPrefs::DeleteAll() {
    Prefs& store = TheStore();
    // Earlier changes are moot under a wipe; values set afterwards join pending and survive it.
    store.pending.clear();
    store.wipePending = true;
}

bool PlayerPrefs::Save() {
    Prefs& store = TheStore();
    if (store.pending.empty() && !store.wipePending) return true;
    if (!store.file) {
        Log::Error("PlayerPrefs: Save before Open; " + std::to_string(store.pending.size()) +
                   " change(s) stay in memory");
        return false;
    }
    if (store.journal.Enabled()) store.journal.Append(JournalRecord(store));
    // A failed commit leaves the pending changes and the wipe in place, so the next Save tries
    // them again.
    if (!store.file->Commit(store.wipePending, store.pending)) return false;
    if (store.journal.Enabled()) store.journal.Append("C\n");
    ApplyPendingToCommitted(store);
    return true;
}

std::vector<PrefEntry> PlayerPrefs::Keys() {
    const Prefs& store = TheStore();
    // Holds pointers so that values are copied once, at the end; the ordered map makes the result
    // sorted by key.
    std::map<std::string, const PrefValue*, std::less<>> view;
    if (!store.wipePending) {
        for (const auto& [key, value] : store.committed) view.emplace(key, &value);
    }
    for (const auto& [key, value] : store.pending) {
        if (value) view.insert_or_assign(key, &*value);
        else view.erase(key);
    }
    std::vector<PrefEntry> entries;
    entries.reserve(view.size());
    for (const auto& [key, value] : view) {
        PrefEntry entry;
        entry.key = key;
        entry.isInt = value->isInt;
        entry.i = value->number;
        entry.s = value->text;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace engine
