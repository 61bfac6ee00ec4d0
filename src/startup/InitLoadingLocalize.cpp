/*
 * Turns the device's language tag into a LanguageType, then puts the matching inline translation
 * on the Text found through GetComponent. Awake runs that whole path once; Apply can be called
 * again with another type.
 */
#include "startup/InitLoadingLocalize.h"

#include "engine/platform/Device.h"
#include "engine/widgets/UIText.h"

namespace InitLoadingLocal {

LanguageType MapDeviceLanguage(const std::string& tag) {
    using L = LanguageType;
    static const std::pair<const char*, L> kMap[] = {
        {"ko", L::KOR},         {"en", L::ENG}, {"fr", L::FR}, {"es", L::ES}, {"de", L::DE}, {"zh", L::ZH_cht},
        {"zh-Hans", L::ZH_chs}, {"ru", L::RU},  {"ja", L::JA}, {"ar", L::AR_XA}, {"vi", L::VI},
    };
    // Tags are compared whole, so "zh-Hans" cannot stop at the "zh" row, and a tag with a region
    // such as "fr-CA" matches no row and gives ENG.
    for (const auto& [code, type] : kMap)
        if (tag == code) return type;
    return L::ENG;
}

std::string LanguageTag(LanguageType type) {
    switch (type) {
        case LanguageType::KOR: return "ko";
        case LanguageType::ENG: return "en";
        case LanguageType::FR: return "fr";
        case LanguageType::ES: return "es";
        case LanguageType::DE: return "de";
        case LanguageType::ZH_chs: return "zh-Hans";
        case LanguageType::RU: return "ru";
        case LanguageType::JA: return "ja";
        case LanguageType::AR_XA: return "ar";
        case LanguageType::VI: return "vi";
        case LanguageType::ZH_cht: return "zh-Hant";
        case LanguageType::NONE: break;
    }
    // Reached by NONE through its break, and by a value outside the enum.
    return "";
}

void InitLoadingLocalize::Awake() { Apply(MapDeviceLanguage(engine::Device::SystemLanguageTag())); }

void InitLoadingLocalize::Apply(LanguageType type) {
    auto* label = GetComponent<engine::Text>();
    if (!label) return;
    for (const LocalizeInfo& entry : text) {
        if (entry.type != type) continue;
        // Text and language change together; without a match the label keeps both.
        label->text = entry.text;
        // The label is drawn in its language's own face (CJK, Arabic) first.
        label->language = LanguageTag(type);
    }
}

}  // namespace InitLoadingLocal
