// Localized labels of the game scene, and the start-up scene's inline texts.
#include <gtest/gtest.h>

#include "content/StartupTexts.h"
#include "data/WordCodes.h"
#include "engine/platform/Device.h"
#include "engine/render/Font.h"
#include "engine/render/TextRender.h"
#include "engine/widgets/UIText.h"
#include "presentation/LocalizeManager.h"
#include "startup/InitLoadingLocalize.h"
#include "support/GameTest.h"

using namespace InitLoadingLocal;

namespace {

class Localize : public testing_support::GameTest {};

// Builds a label whose starting text and size are chosen by the caller, so a test can tell a
// localized label from an untouched one. WordCode is assigned after AddComponent returns, so
// nothing that runs inside AddComponent can see it.
UILocalize* LabelWithWord(const std::string& name, int code, const std::string& text, int size) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    auto* item = go->AddComponent<UILocalize>();
    item->WordCode = code;
    return item;
}

}  // namespace

TEST_F(Localize, ChangingTheLanguageReachesEveryCreatedLabelHiddenOnesToo) {
    LoadGame();
    RunFrames(2);
    const DataManager* data = DataManager::instance();
    UILocalize* shown = LabelWithWord("Shown", WordCode::Loading, "scene text", 10);
    UILocalize* hidden = LabelWithWord("Hidden", WordCode::GameTitle, "scene text", 10);
    // This code is expected to have no entry in the word table. The odd size 33 and the text
    // "kept" must survive both language changes below.
    UILocalize* missing = LabelWithWord("Missing", 987654, "kept", 33);
    RunFrames(1);
    // The label is switched off only after it has lived through a frame while active, so this
    // covers labels hidden later on, not ones created inactive.
    hidden->gameObject()->SetActive(false);
    // Language 1 is set here and again in the first pass of the loop, so choosing the current
    // language a second time is covered before the switch to 0.
    LocalizeManager::instance()->ChangeLanguage(1);
    for (int language : {1, 0}) {
        LocalizeManager::instance()->ChangeLanguage(language);
        for (UILocalize* item : {shown, hidden}) {
            const LanguageInfo* word = data->GetLanguageWord(item->WordCode, language);
            ASSERT_NE(word, nullptr);
            EXPECT_EQ(item->GetComponent<engine::Text>()->text, word->Text) << language;
            EXPECT_EQ(item->GetComponent<engine::Text>()->fontSize, word->FontSize);
        }
        EXPECT_EQ(missing->GetComponent<engine::Text>()->text, "kept");
        EXPECT_EQ(missing->GetComponent<engine::Text>()->fontSize, 33);
    }
    // Every label of the game scene registered once, in creation order, before ours.
    const auto& items = LocalizeManager::instance()->itemList;
    ASSERT_GE(items.size(), 3u);
    // The label created last is at the back of the list, which holds only if labels are appended
    // as they are created.
    EXPECT_EQ(items.back().get(), missing);
}

TEST_F(Localize, AWordOfTheSameSizeChangesOnlyTheText) {
    LoadGame();
    const LanguageInfo* word = DataManager::instance()->GetLanguageWord(WordCode::Loading, 1);
    ASSERT_NE(word, nullptr);
    // The label starts at the word's own size, so the text is the only thing left to change.
    // SetLanguage is called on the item directly, without the manager and without running a frame.
    UILocalize* item = LabelWithWord("Same", WordCode::Loading, "x", word->FontSize);
    item->SetLanguage(1);
    EXPECT_EQ(item->GetComponent<engine::Text>()->fontSize, word->FontSize);
    EXPECT_EQ(item->GetComponent<engine::Text>()->text, word->Text);
}

TEST(StartupLocalize, DeviceLanguagesMapToTheElevenTypes) {
    using L = LanguageType;
    // The whole tag decides, not its first two letters: zh gives ZH_cht and zh-Hans gives ZH_chs,
    // while zh-Hant comes out as ENG just like the unlisted pt.
    const std::pair<const char*, L> cases[] = {
        {"ko", L::KOR}, {"en", L::ENG}, {"fr", L::FR}, {"es", L::ES}, {"de", L::DE}, {"zh-Hans", L::ZH_chs},
        {"zh", L::ZH_cht}, {"zh-Hant", L::ENG}, {"ru", L::RU}, {"ja", L::JA}, {"ar", L::AR_XA}, {"vi", L::VI},
        {"pt", L::ENG}, {"", L::ENG},
    };
    for (const auto& [tag, type] : cases) EXPECT_EQ(MapDeviceLanguage(tag), type) << tag;
}

class StartupLabel : public testing_support::CleanGameTest {};

TEST_F(StartupLabel, TheLastMatchingEntryWinsAndNoMatchKeepsTheSceneText) {
    engine::GameObject* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<engine::Text>();
    label->text = "scene";
    auto* loc = go->AddComponent<InitLoadingLocalize>();
    // JA is listed twice with another language between, so a search that stops at the first match
    // would show "first".
    loc->text = {{LanguageType::JA, "first"}, {LanguageType::ENG, "english"}, {LanguageType::JA, "last"}};
    loc->Apply(LanguageType::JA);
    EXPECT_EQ(label->text, "last");
    EXPECT_EQ(label->language, "ja");
    // There is no VI entry, so Apply must leave the label alone. What stays is the text shown at
    // that moment, "last", and not the "scene" it began with.
    loc->Apply(LanguageType::VI);
    EXPECT_EQ(label->text, "last");
}

TEST(StartupLocalize, EveryStartupTextIsWrittenInAllElevenWithRealGlyphs) {
    for (const auto* texts : content::startup_text::All()) {
        // NONE serves as the count of languages, so the real types must run from 0 without gaps
        // and NONE must come after them.
        for (int t = 0; t < static_cast<int>(LanguageType::NONE); ++t) {
            const auto type = static_cast<LanguageType>(t);
            auto it = std::find_if(texts->begin(), texts->end(), [&](const LocalizeInfo& e) { return e.type == type; });
            ASSERT_NE(it, texts->end()) << "language " << t << " of \"" << texts->front().text << "\"";
            engine::FontChain chain(40, false, LanguageTag(type));
            for (size_t i = 0; i < it->text.size();) {
                const auto b = static_cast<unsigned char>(it->text[i]);
                // The lead byte gives the length of a UTF-8 sequence, and the next line strips its
                // length bits. For ED 95 9C, n is 3, ED & 0F is D, and adding six bits from each
                // following byte gives 355 and then D55C. The texts must be well-formed UTF-8 for
                // this to hold.
                const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                uint32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
                for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(it->text[i + k]) & 0x3F);
                // The chain names the face it would use for this character, and that very face is
                // asked for the glyph. A chain that falls back to a face without it fails here
                // rather than showing an empty box.
                TTF_Font* face = chain.Face(chain.FaceIndexFor(cp));
                EXPECT_TRUE(face && TTF_GlyphIsProvided32(face, cp)) << it->text << " U+" << std::hex << cp;
                i += n;
            }
        }
    }
}
