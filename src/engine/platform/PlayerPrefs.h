#pragma once
// The persistent preference store: 32-bit integers and strings under string keys, in one SQLite
// file. Sets are held in memory until Save(), which writes them all in one transaction; reads see
// unsaved values. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PrefEntry {
    std::string key;
    bool isInt = false;
    int32_t i = 0;      // the value when isInt
    std::string s;      // the value otherwise
};

class PlayerPrefs {
public:
    // Opens (or creates, with its folder) the store file. A file that is not a readable store is
    // renamed to "<file>.corrupt-<n>" and a fresh store takes its place. False on failure.
    static bool Open(const std::string& filePath);
    // The "<file>.corrupt-<n>" the last Open made of a damaged store, given once ("" afterwards,
    // and when the store was readable): the save layer restores the progress from a backup then.
    static std::string TakeSetAside();
    // Saves what is pending, then closes. Reads afterwards see only what could not be saved.
    static void Close();
    static bool IsOpen();
    static std::string FilePath();

    // The integer under `key`; `defaultValue` when missing or stored as a string.
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetInt(const std::string& key, int32_t value);
    // The string under `key`; `defaultValue` when missing or stored as an integer.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    // Removes one key; the file changes at the next Save.
    static void DeleteKey(const std::string& key);
    // Removes every key; the file changes at the next Save.
    static void DeleteAll();
    // Writes every change since the last Save in one transaction. Once it returns true the values
    // survive a killed process. False (changes kept pending) when not open or on a write error.
    static bool Save();
    // Every key with its value, pending changes included, sorted by key.
    static std::vector<PrefEntry> Keys();
};

}  // namespace engine
