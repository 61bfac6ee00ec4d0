#include "presentation/LocalizeManager.h"

#include "data/DataManager.h"
#include "save/GameConfig.h"

void UILocalize::Awake() { LocalizeManager::instance()->AddItem(this); }

// The saved language, which the controller's GetLaunguageType reads too.
void UILocalize::Start() { SetLanguage(GameConfig::instance()->GetLanguageType()); }

void UILocalize::SetLanguage(int language) {
    const LanguageInfo* word = DataManager::instance()->GetLanguageWord(WordCode, language);
    auto* label = GetComponent<engine::Text>();
    // Both are checked before the first write, so a failed lookup changes neither text nor font
    // size.
    if (!word || !label) return;
    label->text = word->Text;
    if (label->fontSize != word->FontSize) label->fontSize = word->FontSize;
}

void LocalizeManager::AddItem(UILocalize* item) { itemList.emplace_back(item); }

void LocalizeManager::ChangeLanguage(int language) {
    // Labels of a scene that was unloaded read as none; the rest follow in creation order.
    for (auto& item : itemList)
        if (UILocalize* label = item.get()) label->SetLanguage(language);
}
