// What the HUD tells beside its counters: the stage (the enemy level) under the top bar, and on each
// skill button its price for the next use and, while it cools down, the time left. A component on
// the HUD's canvas, reading the battle and the skills every frame; a text is made again only when
// its figure (or the language or number notation) changes. It also keeps the banner strip, which is drawn over the whole game, hidden while a
// popup is on screen (one playing its close clip too), so that the popup's blocker covers the screen.
#pragma once

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/widgets/UIText.h"

class UIMiniButton;

class HudStatus : public engine::Component {
public:
    struct SkillTag {
        engine::Handle<UIMiniButton> button;
        engine::Handle<engine::GameObject> price;      // the tag: hidden while the skill runs or cools
        engine::Handle<engine::Text> priceText;        // the amount ("" for a video)
        engine::Handle<engine::GameObject> priceDiamond, priceGold, priceVideo;
        engine::Handle<engine::Text> coolLeft;         // "1:29", "45"; hidden when idle
        // What the tag shows now: it is written again only when one of these changes.
        struct Shown {
            int coolSeconds = -1, level = -1, notation = -1;
            bool running = false;
            bool operator==(const Shown&) const = default;
        } shown;
    };

    // ---- scene objects (set by the scene builder) ----
    engine::Handle<engine::Text> Stage;
    std::array<SkillTag, 4> Skills;  // Rage, Acc, Focus, SeedBoost (skill types 1..4)

    void Update() override;

    // Time left as the cool-down shows it: whole seconds rounded up, "m:ss" from a minute on.
    static std::string CoolText(float seconds);
    // "Stage 12" / "스테이지 12".
    static std::string StageText(int level);

private:
    void ShowSkill(int skillType, SkillTag& tag);
    void KeepBannerUnderPopups();
    bool bannerHidden = false;
    int shownLevel = -1, shownLanguage = -1;
};
