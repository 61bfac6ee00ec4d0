// Texts of the start-up scene, which runs before the game tables load: each label carries its
// translations inline and picks one by the device language, among eleven.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace InitLoadingLocal {

enum class LanguageType : int32_t {
    KOR = 0, ENG = 1, FR = 2, ES = 3, DE = 4, ZH_chs = 5, RU = 6, JA = 7, AR_XA = 8, VI = 9, ZH_cht = 10, NONE = 11
};

struct LocalizeInfo {
    LanguageType type = LanguageType::NONE;
    std::string text;
};

// The device language (a tag such as "ko", "zh-Hans", "zh") as a LanguageType; Chinese without a
// script reads as traditional, traditional Chinese and every other language as English.
LanguageType MapDeviceLanguage(const std::string& languageTag);
// The language tag whose script a label of this type is drawn in ("" for NONE).
std::string LanguageTag(LanguageType type);

class InitLoadingLocalize : public engine::Component {
public:
    std::vector<LocalizeInfo> text;

    // Creation: the label takes the entry of the device language (the last one if several match);
    // with no match it keeps the text it has in the scene.
    void Awake() override;
    // The same for a given language (tests and the benchmark).
    void Apply(LanguageType type);
};

}  // namespace InitLoadingLocal
