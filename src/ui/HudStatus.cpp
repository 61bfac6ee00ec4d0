/*
 * Refreshes the HUD's stage line, skill tags and banner strip, writing only when something
 * changed. Update settles the banner first, then compares the stage with the last level and
 * language drawn; ShowSkill packs a tag's inputs into a Shown record and stops when it equals the
 * stored one. The stage and skill parts are skipped while GameManager or SkillManager has no
 * instance.
 */
#include "ui/HudStatus.h"

#include <cmath>
#include <cstdio>

#include "battle/EnemyManager.h"
#include "battle/GameManager.h"
#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "presentation/NumberFormat.h"
#include "save/ResManager.h"
#include "services/GoogleAdmob.h"
#include "ui/UIManager.h"
#include "skills/SkillManager.h"
#include "ui/UIMiniButton.h"
#include "ui/UI_ListRows.h"

namespace {

void Show(const engine::Handle<engine::GameObject>& go, bool show) {
    if (go && go->activeSelf() != show) go->SetActive(show);
}

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

}  // namespace

std::string HudStatus::CoolText(float seconds) {
    // The 1e-4 keeps a float a hair above a whole number from adding a second: 45.00005 gives 45,
    // while 45.2 gives 46. 88.3 becomes 89 and reads "1:29".
    const int whole = std::max(0, static_cast<int>(std::ceil(seconds - 1e-4f)));
    if (whole < 60) return std::to_string(whole);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", whole / 60, whole % 60);
    return buf;
}

std::string HudStatus::StageText(int level) {
    return ui_list::WordText(WordCode::HudStage, "Stage") + " " + std::to_string(level);
}

void HudStatus::KeepBannerUnderPopups() {
    if (!GameManager::IsInstance() || !GameManager::instance()->IsGameReady() || !GoogleAdmob::IsInstance() ||
        !UIManager::IsInstance())
        return;
    // Hidden until a closing popup's clip has played out: the strip never shows over a popup.
    const bool popup = UIManager::instance()->AnyPopupOnScreen();
    // ShowBanner is called on a flip only; bannerHidden starts false, so the first call comes with
    // the first popup.
    if (popup == bannerHidden) return;
    bannerHidden = popup;
    GoogleAdmob::instance()->ShowBanner(!popup);
}

void HudStatus::Update() {
    KeepBannerUnderPopups();
    if (GameManager::IsInstance()) {
        const int level = EnemyManager::instance()->GetEnemyLevel();
        const int language = GameManager::instance()->GetLaunguageType();
        if (level != shownLevel || language != shownLanguage) SetText(Stage, StageText(level));
        shownLevel = level;
        shownLanguage = language;
    }
    if (!SkillManager::IsInstance()) return;
    for (int k = 0; k < 4; ++k) ShowSkill(k + 1, Skills[k]);
}

void HudStatus::ShowSkill(int skillType, SkillTag& tag) {
    UIMiniButton* button = tag.button.get();
    SkillManager* skills = SkillManager::instance();
    const float cool = button ? button->RemainingCoolTime() : 0.0f;
    const bool running = *skills->EnableOf(skillType);
    // -1 means no cool-down and stays distinct from 0, to which a last sliver under 0.0001 s
    // rounds, so the tag is written once more when the wait ends. The rounding is CoolText's,
    // giving one rewrite per shown second.
    const SkillTag::Shown now{cool > 0 ? std::max(0, static_cast<int>(std::ceil(cool - 1e-4f))) : -1,
                              *skills->LevelOf(skillType), static_cast<int>(NumberFormat::Current()), running};
    // An input added below needs its own field in Shown, or its change would not reach the tag
    // until another field changes.
    if (now == tag.shown) return;
    tag.shown = now;
    if (engine::Text* left = tag.coolLeft.get()) Show(engine::Handle<engine::GameObject>(left->gameObject()), cool > 0);
    if (cool > 0) SetText(tag.coolLeft, CoolText(cool));
    const SkillData* info = DataManager::instance()->GetSkillInfo(static_cast<SkillDef>(skillType), *skills->LevelOf(skillType));
    const bool priced = info && (info->Pricetype == ResManager::kDiamond || info->Pricetype == ResManager::kGold ||
                                 info->Pricetype == ResManager::kVideo);
    Show(tag.price, priced && cool <= 0 && !running);
    // The tag was just hidden, so its icons and text may keep their old state; this also keeps a
    // null `info` from being read below.
    if (!priced) return;
    Show(tag.priceDiamond, info->Pricetype == ResManager::kDiamond);
    Show(tag.priceGold, info->Pricetype == ResManager::kGold);
    Show(tag.priceVideo, info->Pricetype == ResManager::kVideo);
    SetText(tag.priceText, info->Pricetype == ResManager::kVideo ? std::string() : NumberFormat::Format(info->Price));
}
