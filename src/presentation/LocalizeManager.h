// Words of the game scene in the player's language: labels carry a word code and the registry
// re-applies every label when the language changes.
#pragma once

#include <vector>

#include "core/Singleton.h"
#include "engine/widgets/UIText.h"

class UILocalize : public engine::Component {
public:
    int WordCode = 0;

    // Creation: registers with the LocalizeManager.
    void Awake() override;
    // First frame (or first show): the current language.
    void Start() override;
    // The word in that language; a code missing from the table leaves the label as it is.
    void SetLanguage(int language);
};

class LocalizeManager : public ComponentSingleton<LocalizeManager> {
public:
    // Every localized label created so far, in creation order; never removed.
    std::vector<engine::Handle<UILocalize>> itemList;

    void AddItem(UILocalize* item);
    // SetLanguage on every registered label.
    void ChangeLanguage(int language);
};
