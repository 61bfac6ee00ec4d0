// The file behind the preferences: one transaction per save, all or nothing. SQLite on the
// desktop and the phone (PrefsStoreSqlite.cpp); a platform with another kind of storage brings a
// file of its own that opens with OpenPrefsStore.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct PrefValue {
    bool isInt = false;
    int32_t number = 0;  // when isInt
    std::string text;    // otherwise

    static PrefValue Int(int32_t n) { return {true, n, {}}; }
    static PrefValue Text(std::string t) { return {false, 0, std::move(t)}; }
};

using PrefRows = std::map<std::string, PrefValue, std::less<>>;
// A value, or nullopt for a deleted key.
using PrefChanges = std::map<std::string, std::optional<PrefValue>, std::less<>>;

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    // Writes the changes in one transaction, after wiping every key when told; false (logged,
    // nothing written) on failure.
    virtual bool Commit(bool wipe, const PrefChanges& changes) = 0;
};

struct PrefsOpened {
    std::unique_ptr<PrefsStore> store;  // none (logged) when the file cannot be opened
    PrefRows rows;                      // what the file holds
    std::string setAside;               // the damaged file moved aside to make room, if any
};

// Opens or creates the store file (its folder exists). A file that is not a readable store is
// renamed to "<file>.corrupt-<n>" and a fresh store takes its place.
PrefsOpened OpenPrefsStore(const std::string& path);

}  // namespace engine
