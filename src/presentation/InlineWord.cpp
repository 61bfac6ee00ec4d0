/*
 * Puts the Korean or English text on the label beside it.
 */
#include "presentation/InlineWord.h"

#include "engine/widgets/UIText.h"
#include "save/GameConfig.h"

void InlineWord::Apply() {
    if (korean.empty() && english.empty()) return;  // a label its owner writes
    // Every language number but 0 gets English.
    if (auto* label = gameObject()->GetComponent<engine::Text>())
        label->text = GameConfig::instance()->GetLanguageType() == 0 ? korean : english;
}
