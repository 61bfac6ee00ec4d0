/*
 * Writes the texts of the rise-again popup and passes on its two actions, the rise itself and the
 * purchase of upgrade levels. Open() gathers the figures from ShadowMarks, GameConfig and
 * RiseAgain and hands them to the static builders, which take the language as a flag and touch no
 * widget. The texts do not follow the progress on their own, so after a purchase or a change of
 * language Open() runs again as a whole.
 */
#include "ui/UI_PopupRise.h"

#include <cstdio>

#include "battle/RiseAgain.h"
#include "data/DataManager.h"
#include "presentation/NumberFormat.h"
#include "save/GameConfig.h"
#include "save/ShadowMarks.h"
#include "ui/UIManager.h"

namespace {

bool Korean() { return GameConfig::instance()->GetLanguageType() == 0; }

}  // namespace

// The branch tests the unrounded value, so 999.996 still prints as x1000.00, while 1000 prints as
// x1e+03 because %g drops trailing zeros.
std::string UI_PopupRise::FactorText(double factor) {
    char buf[32];
    // Two decimals while they mean something; past a thousand, three figures and a power of ten.
    std::snprintf(buf, sizeof buf, factor < 1000 ? "x%.2f" : "x%.3g", factor);
    return buf;
}

std::string UI_PopupRise::BonusText(int earned, bool ko) {
    const std::string damage = FactorText(ShadowMarks::DamageFactorOf(earned));
    const std::string gold = FactorText(ShadowMarks::GoldFactorOf(earned));
    return ko ? "공격력 " + damage + ", 골드 " + gold : "damage " + damage + ", gold " + gold;
}

// The figures come from the rule constants, so the text follows them. Hangul syllables take three
// bytes each in UTF-8, so a longer wording fills the 128 bytes sooner than it looks, and snprintf
// would cut it off there.
std::string UI_PopupRise::RuleText(bool ko) {
    char buf[128];
    if (ko)
        std::snprintf(buf, sizeof buf, "표식마다 공격력 x%.4g, 골드 x%.4g", ShadowMarksRules::kDamagePerMark,
                      ShadowMarksRules::kGoldPerMark);
    else
        std::snprintf(buf, sizeof buf, "each mark: damage x%.4g, gold x%.4g", ShadowMarksRules::kDamagePerMark,
                      ShadowMarksRules::kGoldPerMark);
    return buf;
}

// The start level is computed by ShadowMarks, while the sum beside it is only spelled out here, so
// a changed rule has to be changed in this wording too.
std::string UI_PopupRise::TermsText(int earnedAfter, bool ko) {
    const std::string start = std::to_string(ShadowMarks::StartEnemyLevelOf(earnedAfter)),
                      earned = std::to_string(earnedAfter), per = std::to_string(ShadowMarksRules::kMarksPerStartLevel),
                      most = std::to_string(ShadowMarksRules::kMaxStartLevel);
    return ko ? "유지: 다이아, 다이아 강화, 업적과 기록, 도감, 통계, 설정, 그림자 표식\n"
                "초기화: 필드의 닌자, 씨앗, 골드, 골드 강화, 적 레벨 (레벨 " + start + "부터: 1 + 모은 표식 " + earned +
                    " / " + per + ", 최고 " + most + ")"
              : "Kept: diamonds, diamond upgrades, achievements and their records, the book, statistics, settings, "
                "shadow marks\nLost: the ninjas on the field, seeds, gold, gold upgrades, the enemy level (back to " +
                    start + ": 1 + marks earned " + earned + " / " + per + ", at most " + most + ")";
}

// The total arrives finished and is not added up here; the bracket only shows the player its
// terms, so it must match how RiseAgain counts them.
std::string UI_PopupRise::OfferText(int offer, int enemyLevel, int ninjaLevel, int earned, bool ko) {
    const std::string count = NumberFormat::Format(offer), enemy = std::to_string(enemyLevel),
                      ninja = std::to_string(ninjaLevel), before = std::to_string(earned);
    const std::string levels = std::to_string(ShadowMarksRules::kLevelsPerMark),
                      ninjas = std::to_string(ShadowMarksRules::kNinjaLevelsPerMark),
                      marks = std::to_string(ShadowMarksRules::kEarnedPerMark);
    return ko ? "받을 그림자 표식: +" + count + "\n(1 + 적 레벨 " + enemy + " / " + levels + " + 닌자 레벨 " + ninja + " / " +
                    ninjas + " + 모은 표식 " + before + " / " + marks + ")"
              : "Shadow marks on offer: +" + count + "\n(1 + enemy level " + enemy + " / " + levels + " + ninja level " +
                    ninja + " / " + ninjas + " + marks earned " + before + " / " + marks + ")";
}

void UI_PopupRise::Open() {
    const bool ko = Korean();
    ShadowMarks* marks = ShadowMarks::instance();
    GameConfig* config = GameConfig::instance();
    const int offer = RiseAgain::MarksOnOffer();
    const bool available = RiseAgain::Available();
    // The offer is added in because the new run's start level depends on the marks earned once the
    // rise is done: 40 earned and 5 on offer give the terms for 45.
    if (Terms) Terms->text = TermsText(marks->MarksEarned() + offer, ko);
    if (Offer)
        Offer->text = OfferText(offer, config->GetEnemyLevel(), config->GetRunMaxNinjaLv(), marks->MarksEarned(), ko);
    if (Bonus) {
        const int earned = marks->MarksEarned();
        const std::string now = BonusText(earned, ko), after = BonusText(earned + offer, ko);
        Bonus->text = (ko ? "지금 " : "Now ") + now + (ko ? "\n일어선 뒤 " : "\nAfter the rise ") + after + "\n(" +
                      RuleText(ko) + ")";
    }
    if (Held)
        Held->text = (ko ? "가진 표식: " : "Marks held: ") + NumberFormat::Format(marks->Marks()) +
                     (ko ? "   일어선 횟수: " : "   Rises: ") + NumberFormat::Format(marks->Rises());
    for (int i = 0; i < kUpgradeRows; ++i) {
        engine::Text* text = UpgradeTexts[i].get();
        if (!text) continue;
        const int kind = i + 1;
        const int level = marks->UpgradeLevel(kind);
        const RiseUpgradeData* row = DataManager::instance()->GetRiseUpgradeItem(static_cast<RiseUpgradeDef>(kind), level);
        // A kind is at its top when no row exists for the next level. With rows up to level 5,
        // level 5 finds nothing at 6 and is marked top, and no next price is asked for.
        const bool top = !DataManager::instance()->GetRiseUpgradeItem(static_cast<RiseUpgradeDef>(kind), level + 1);
        std::string name = row ? row->Name[ko ? kLanguageKorean : kLanguageEnglish] : "?";
        name += " Lv " + std::to_string(level);
        if (top) name += ko ? " (최고)" : " (top)";
        else name += ko ? " (다음: 표식 " + std::to_string(marks->NextUpgradePrice(kind)) + ")"
                        : " (next: " + std::to_string(marks->NextUpgradePrice(kind)) + " marks)";
        text->text = name;
    }
    if (RiseButton) RiseButton->interactable = available;
    if (RiseText) {
        // The size of the enemy list serves as the number of the top level, so 30 entries name the
        // level 30 boss.
        const int top = static_cast<int>(DataManager::instance()->EnemyList.size());
        RiseText->text = available ? (ko ? "다시 일어서기 (+" + std::to_string(offer) + ")"
                                         : "Rise again (+" + std::to_string(offer) + ")")
                                   : (ko ? "레벨 " + std::to_string(top) + " 보스를 쓰러뜨리면 열려요"
                                         : "Beat the level " + std::to_string(top) + " boss to rise");
    }
}

void UI_PopupRise::OnRise() {
    // Checked again at the tap, since the run may have changed after Open() set the button.
    if (!IsOpen() || !RiseAgain::Available()) return;
    // The rise holds the field as a load does, which takes every popup down at once, this one too.
    if (!RiseAgain::Rise()) UIManager::instance()->ClosePopup(gameObject());
}

void UI_PopupRise::OnUpgrade(int kind) {
    if (!IsOpen()) return;
    if (ShadowMarks::instance()->BuyUpgrade(kind)) RiseAgain::ApplyStartLevels();
    else UIManager::instance()->ShowAlert(Korean() ? "표식이 모자라요." : "Not enough marks.");
    // Refreshes after a refusal as well as a purchase, and after ApplyStartLevels(), so the texts
    // include what that changed.
    Open();
}

void UI_PopupRise::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}
