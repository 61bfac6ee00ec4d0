// A label of the additions whose words are not in the language table: its Korean and English
// text, applied in the player's language each time it is shown.
#pragma once

#include <string>

#include "engine/core/GameObject.h"

class InlineWord : public engine::Component {
public:
    std::string korean;
    std::string english;

    void OnEnable() override { Apply(); }
    void Start() override { Apply(); }
    // Writes the text of the saved language (0 Korean, 1 English) on the label; both empty: nothing.
    void Apply();
};
