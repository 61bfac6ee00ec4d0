#pragma once
// Facts about the device the game runs on.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DeviceType { Desktop, Handheld };

class Device {
public:
    // Lower-case ISO 639 code: the override if set, else from LC_ALL, LC_MESSAGES, LANG, then
    // the first entry of LANGUAGE; "en" when none names a language.
    static std::string SystemLanguage();
    // SystemLanguage with the script of Chinese: "zh-Hans" (simplified: zh_CN, zh_SG, zh-Hans),
    // "zh-Hant" (traditional: zh_TW, zh_HK, zh_MO, zh-Hant), plain "zh" when the locale says neither.
    static std::string SystemLanguageTag();
    // Forces SystemLanguage (the --lang flag): a language code, optionally with a script
    // ("zh-Hans"); "" clears. False (and no change) for a malformed code.
    static bool SetLanguageOverride(const std::string& code);
    // The language tag of a locale name ("zh_TW.UTF-8" -> "zh-Hant"); nullopt for C, POSIX or junk.
    static std::optional<std::string> LanguageTagOfLocale(std::string_view locale);
    // The language part of a locale name ("ko_KR.UTF-8" -> "ko"); nullopt for C, POSIX or junk.
    static std::optional<std::string> LanguageOfLocale(std::string_view locale);
    // System name, release and machine, e.g. "Linux 6.1.0 x86_64".
    static std::string OperatingSystem();
    static DeviceType Type();
    // 32 hex digits made once and kept in "device-id" of the persistent folder.
    static std::string UniqueIdentifier();
};

}  // namespace engine
