// The preference store in the browser: the rows as one JSON document in the persistent folder
// (which lives in IndexedDB). A save writes the whole document to a new file and renames it over
// the old one, then the folder is copied to IndexedDB in one transaction: a save lands whole or not
// at all, across a reload, a closed tab and a killed browser (the browser's SQLite would need a
// write-ahead log with shared memory, or leave a journal beside the file between two copies).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "engine/web/WebPage.h"

namespace engine {

namespace {

// Each row is {"i": number} or {"s": text}.
Json ToJson(const PrefRows& rows) {
    Json doc = Json::object();
    for (const auto& [key, value] : rows) {
        Json row = Json::object();
        if (value.isInt) row["i"] = value.number;
        else row["s"] = value.text;
        doc[key] = std::move(row);
    }
    return doc;
}

// The rows of a document; a row of no known kind is skipped with a log line. False when the
// document itself does not parse.
bool FromJson(const std::string& text, PrefRows& rows) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Json& row = it.value();
        if (row.is_object() && row.contains("i") && row["i"].is_number_integer()) {
            const auto n = row["i"].get<int64_t>();
            if (n >= INT32_MIN && n <= INT32_MAX) {
                rows[it.key()] = PrefValue::Int(static_cast<int32_t>(n));
                continue;
            }
        } else if (row.is_object() && row.contains("s") && row["s"].is_string()) {
            rows[it.key()] = PrefValue::Text(row["s"].get<std::string>());
            continue;
        }
        Log::Warning("PlayerPrefs: key \"" + it.key() + "\" has no value of its kind; skipped");
    }
    return true;
}

class WebPrefsStore final : public PrefsStore {
public:
    WebPrefsStore(std::string file, PrefRows rows) : path(std::move(file)), held(std::move(rows)) {}

    bool Commit(bool wipe, const PrefChanges& changes) override {
        PrefRows next = wipe ? PrefRows() : held;
        for (const auto& [key, value] : changes) {
            if (value) next.insert_or_assign(key, *value);
            else next.erase(key);
        }
        const std::string temp = path + ".new";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << ToJson(next).dump();
            if (!out.flush()) {
                Log::Error("PlayerPrefs: save to " + path + " failed, changes kept in memory");
                std::remove(temp.c_str());
                return false;
            }
        }
        if (std::rename(temp.c_str(), path.c_str()) != 0) {
            Log::Error("PlayerPrefs: save to " + path + " failed, changes kept in memory");
            return false;
        }
        held = std::move(next);
        web::SyncPersistentFolder();
        return true;
    }

private:
    std::string path;
    PrefRows held;
};

}  // namespace

PrefsOpened OpenPrefsStore(const std::string& path) {
    PrefsOpened opened;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream buffer;
        buffer << in.rdbuf();
        if (!FromJson(buffer.str(), opened.rows)) {
            // Kept beside the store for the save layer, which restores the progress from a backup.
            Log::Error("PlayerPrefs: cannot read " + path + ": not a preference document");
            for (int n = 1;; ++n) {
                const std::string aside = path + ".corrupt-" + std::to_string(n);
                if (std::ifstream(aside)) continue;
                if (std::rename(path.c_str(), aside.c_str()) == 0) opened.setAside = aside;
                break;
            }
            opened.rows.clear();
        }
    }
    opened.store = std::make_unique<WebPrefsStore>(path, opened.rows);
    return opened;
}

}  // namespace engine
