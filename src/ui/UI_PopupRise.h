// "Rise again": what a rise keeps and what it resets, the shadow marks on offer with the bonus
// they bring, the mark-priced upgrades, and the control that confirms the rise. Opened from the
// HUD's rise control and from the statistics screen.
#pragma once

#include <array>
#include <string>

#include "engine/widgets/UIButton.h"
#include "engine/widgets/UIText.h"
#include "ui/UI_Popup.h"

class UI_PopupRise : public UI_Popup {
public:
    static constexpr int kUpgradeRows = 4;

    engine::Handle<engine::Text> Terms;   // kept and lost
    engine::Handle<engine::Text> Offer;   // marks on offer and how they are counted
    engine::Handle<engine::Text> Bonus;   // the bonus now and after the rise
    engine::Handle<engine::Text> Held;    // marks held
    std::array<engine::Handle<engine::Text>, kUpgradeRows> UpgradeTexts;
    engine::Handle<engine::Button> RiseButton;
    engine::Handle<engine::Text> RiseText;

    // Fills every text from the saved progress.
    void Open();
    // The confirmation: the popup closes and the rise happens (when the run may rise).
    void OnRise();
    // Buys the next level of mark-priced kind `kind` (1..4).
    void OnUpgrade(int kind);
    void OnClose() override;
    void Relabel() override {
        if (IsOpen()) Open();
    }

    // "damage x4.28, gold x2.64" for `earned` marks, in language `ko`.
    static std::string BonusText(int earned, bool ko);
    // The published rule: "each mark: damage x1.012, gold x1.008".
    static std::string RuleText(bool ko);
    // What a rise keeps and resets, with the level the new run starts at for `earnedAfter` marks.
    static std::string TermsText(int earnedAfter, bool ko);
    // The marks on offer with the published count they come from, the run's figures written in.
    static std::string OfferText(int offer, int enemyLevel, int ninjaLevel, int earned, bool ko);
    // "x1.61" or, past a thousand, "x1.18e+05".
    static std::string FactorText(double factor);
};
