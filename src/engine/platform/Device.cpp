/*
 * Answers what the host says about itself: the user's language, the system name, the kind of
 * device and an id that outlives a run. For the language an override wins; otherwise environment
 * variables are tried in turn and each locale name is cut down to a tag, from which the bare
 * language is derived. The override and the cached id share one mutex-guarded state. The id is
 * read from a small file in the persistent folder and made afresh when that file holds nothing
 * usable.
 */
#include "engine/platform/Device.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>

namespace engine {
namespace {

struct DeviceState {
    // Guards the three strings below; each method that touches them locks it first.
    std::mutex mutex;
    std::string languageOverride;
    std::string idFolder;  // the persistent folder the cached id belongs to
    std::string id;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

bool IsLanguageCode(std::string_view code) {
    if (code.size() < 2 || code.size() > 3) return false;
    for (const char c : code) {
        // The cast matters because isalpha is undefined for a negative char, which a byte of
        // non-ASCII text can be.
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Gives nullopt both for an unset variable and for one that names no language, so with LC_ALL=C
// the caller moves on to the next variable.
std::optional<std::string> LanguageFromEnv(const char* name, bool firstOfList) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    std::string_view text(value);
    // LANGUAGE is a preference list "ko:en"; the first entry is the user's choice.
    if (firstOfList) text = text.substr(0, text.find(':'));
    return Device::LanguageTagOfLocale(text);
}

// The language of a tag: "zh-Hans" -> "zh".
std::string LanguageOfTag(const std::string& tag) { return tag.substr(0, tag.find('-')); }

// Chinese script from the rest of a locale name ("_TW.UTF-8", "-Hans-CN").
std::string ChineseScript(std::string_view rest) {
    const std::string r = Lower(rest.substr(0, rest.find_first_of(".@")));
    // A script spelled out beats the region: "-Hant-CN" gives "-Hant" although "-CN" alone would
    // give "-Hans".
    if (r.find("hant") != std::string::npos) return "-Hant";
    if (r.find("hans") != std::string::npos) return "-Hans";
    for (const char* region : {"tw", "hk", "mo"})
        if (r == std::string("_") + region || r == std::string("-") + region) return "-Hant";
    for (const char* region : {"cn", "sg"})
        if (r == std::string("_") + region || r == std::string("-") + region) return "-Hans";
    return "";
}

bool IsDeviceId(std::string_view text) {
    if (text.size() != 32) return false;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Not the game's Random: drawing from it would shift every seeded sequence after it.
std::string NewDeviceId() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int word = 0; word < 4; ++word) {
        uint32_t bits = device();
        // Each word yields eight digits, lowest four bits first, so four words fill the 32 that
        // IsDeviceId demands.
        for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4u) id += kHex[bits & 15u];
    }
    return id;
}

std::string LoadOrCreateId(const std::string& folder) {
    const std::string path = folder + "/device-id";
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        // A failed read becomes empty text, which fails the check below and leads to a new id. The
        // newline written after the id has to be trimmed before that check.
        std::string text = Application::ReadAllText(path, 4096).value_or("");
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        if (IsDeviceId(text)) return Lower(text);
        Log::Warning("Device: " + path + " does not hold a device id; making a new one");
    }
    std::string id = NewDeviceId();
    if (!Application::WriteAllText(path, id + "\n")) {
        Log::Error("Device: the device id could not be kept; it will change at the next start");
    }
    return id;
}

}  // namespace

std::optional<std::string> Device::LanguageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 style "ko-KR" is accepted too.
    const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    if (!IsLanguageCode(language)) return std::nullopt;  // also rejects "C" and "POSIX"
    return Lower(language);
}

std::optional<std::string> Device::LanguageTagOfLocale(std::string_view locale) {
    std::optional<std::string> language = LanguageOfLocale(locale);
    if (!language || *language != "zh") return language;
    // The language was just matched as "zh", so the rest starts at index 2: "zh_TW.UTF-8" leaves
    // "_TW.UTF-8" and ends as "zh-Hant".
    return *language + ChineseScript(locale.substr(2));
}

std::string Device::SystemLanguage() { return LanguageOfTag(SystemLanguageTag()); }

std::string Device::SystemLanguageTag() {
    {
        DeviceState& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.languageOverride.empty()) return s.languageOverride;
    }
    // POSIX order of precedence; LANGUAGE last, as a fallback when no locale variable names one.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto language = LanguageFromEnv(name, false)) return *language;
    }
    if (auto language = LanguageFromEnv("LANGUAGE", true)) return *language;
    return "en";
}

bool Device::SetLanguageOverride(const std::string& code) {
    // A bare language, or Chinese with its script.
    const std::string lower = Lower(code);
    const bool chinese = lower == "zh-hans" || lower == "zh-hant";
    if (!code.empty() && !IsLanguageCode(code) && !chinese) {
        Log::Warning("Device: \"" + code.substr(0, 40) + "\" is not a language code (two or three letters)");
        return false;
    }
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    // The last letter picks the script: "ZH-HANT" ends in t and is stored as "zh-Hant". An empty
    // code passes the check above and stores an empty string, which counts as no override.
    s.languageOverride = chinese ? "zh-Han" + std::string(1, lower.back()) : lower;
    return true;
}

std::string Device::OperatingSystem() {
    utsname name {};
    if (uname(&name) != 0) return Application::platform();
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

DeviceType Device::Type() {
#if defined(__ANDROID__)
    return DeviceType::Handheld;
#else
    return DeviceType::Desktop;
#endif
}

std::string Device::UniqueIdentifier() {
    const std::string folder = Application::persistentDataPath();
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    // The cache is tied to its folder, so after a change of persistent folder that folder's own id
    // is loaded or made. The lock stays held during the file work, so two threads cannot each
    // create one.
    if (s.id.empty() || s.idFolder != folder) {
        s.id = LoadOrCreateId(folder);
        s.idFolder = folder;
    }
    return s.id;
}

}  // namespace engine
