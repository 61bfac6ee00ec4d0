/*
 * Turns calls from the field, skill and service code, and presses of its own buttons, into changes
 * of the HUD's widgets. Awake binds the three views to the scene's HUD and then runs Reset; Init
 * runs Reset again before it prepares the popups and the ad strip. HP bars come from a pool and
 * are kept in HPUIList by enemy index from Link_HPUI to UnLink_HPUI, with Update_HPUI moving the
 * slider in between. The upgrade badge and the skill buttons also switch tutorial arrows.
 */
#include "ui/UIManager.h"
#include "ui/UI_PopupAchieve.h"

#include <array>
#include <cmath>
#include <utility>

#include "battle/GameManager.h"
#include "battle/TutorialStep.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "presentation/SoundManager.h"
#include "presentation/SpriteManager.h"
#include "save/GameConfig.h"
#include "skills/SkillManager.h"
#include "ui/SkillTargetUI.h"
#include "ui/UIMiniButton.h"
#include "ui/UI_Popup.h"
#include "ui/UI_PopupUpgrade.h"
#include "ui/BossBanner.h"
#include "ui/Button_ShopAds.h"
#include "ui/TutorialArrows.h"
#include "ui/UIManagerDetail.h"

using namespace uimanager_detail;


void UIManager::Awake() {
    // The field's view is the HUD of the scene, found or made as its instance is (also for a HUD
    // made without the scene builder).
    FieldView::Bind(&UIManager::FieldViewOfScene);
    SkillView::Bind(&UIManager::SkillViewOfScene);
    ServiceView::Bind(&UIManager::ServiceViewOfScene, &UIManager::ServiceViewIfPresent);
    // A second overlay must not reset the live one's pool and labels: it goes at once.
    if (DiscardIfSecondCopy()) return;
    Show(Cheat, false);
    Show(Loading, false);
    Reset();
}

void UIManager::Reset() {
    SetLabel(Gold, "0");
    SetLabel(Diamond, "0");
    SetLabel(Population, "0");
    Show(UpgradeCount, false);
    Show(AchieveCount, false);
    SetLabel(UpgradeCountText, "0");
    SetLabel(AchieveCountText, "0");
    Show(NewBook, false);
    SetLabel(SeedLevel, "3");
    SetLabel(SeedStep, "0/5");
    // Set without notifying, so putting the gauge back does not run the slider's change handlers.
    if (SeedSlide) SeedSlide->SetValueWithoutNotify(0);
    RegisterButtonCallbacks();
    HideAllPopups();
    Show(Alert, false);
    SetLabel(TextAlert, "");
    Show(Logo, false);
    Show(SkillTargetUI, false);
    Show(SkillSeedBoost, false);
    Banner()->Hide();
    Tutorial()->HideAll();
    // The list holds pointers to the handles, so each one is tested for a button before its stroke
    // is cleared.
    for (auto* button : {&Rage, &Acc, &Focus, &SeedBoost})
        if (*button) (*button)->SetActiveStroke(false);
    Show(AdsReward, false);
    // The new bar pool comes last. Cloning during this component's creation closes a build scope,
    // which wakes the rest of the scene, whose controller may Init (and Reset) this HUD in the
    // middle: everything above must already be done by then, and whichever pool is replaced
    // gives its idle bars back to the scene.
    auto pool = std::make_unique<ObjectPool>();
    // Without a bar template the pool stays without bars of its own, but it still replaces the old
    // one.
    if (HPUI) pool->CreatePool(HPUI, 10);
    if (hpUIPool) hpUIPool->ClearAll();
    hpUIPool = std::move(pool);
    // Bars still linked to enemies go to the pool now in place, and the list is emptied after that
    // so that no enemy index refers to a pooled bar.
    for (auto& [idx, bar] : HPUIList)
        if (bar) hpUIPool->Return(bar.get());
    HPUIList.clear();
}

void UIManager::Init() {
    Reset();
    // A popup the scene lacks, or one without a UI_Popup component, is passed over.
    for (engine::GameObject* popup : {PopupUpgrade.get(), PopupAchieve.get(), PopupShop.get(), PopupBook.get(),
                                      PopupNewNinja.get()})
        if (UI_Popup* p = PopupOf(popup)) p->Init();
    if (Ads1) Ads1->SetInit();
    if (Ads2) Ads2->SetInit();
    // Rotate only negates the strip's x scale, so the strip must start from 1 here. Otherwise a
    // second Init with a saved rotation of -1 would turn -1 back into 1 and undo the mirroring.
    // The labels are faced again because an earlier mirroring may have left them negative.
    if (AdsParent) AdsParent->transform()->SetLocalScale({1, 1, 1});
    FaceAdLabelsForward();
    if (GameConfig::instance()->GetNinjaRotate() == -1) Rotate();
}

void UIManager::ShowToolTip() {
    for (engine::GameObject* popup : {PopupUpgrade.get(), PopupAchieve.get(), PopupShop.get(), PopupBook.get(),
                                      PopupNewNinja.get()})
        if (UI_Popup* p = PopupOf(popup)) p->ShowToolTip();
}

void UIManager::GameStartReady() { Show(Logo, true); }

void UIManager::GameStart() {
    // A tap that comes too early changes nothing: the title stays up and can be tapped again.
    if (!GameManager::instance()->IsGameReady()) return;
    Show(Logo, false);
    GameManager::instance()->GameStart();
}

// Returns null when there is no pool or the pool hands out no bar, and then nothing is recorded
// for the enemy.
engine::GameObject* UIManager::Link_HPUI(int enemyIdx, engine::Vector3 pos, engine::Vector3 scale) {
    engine::GameObject* bar = hpUIPool ? hpUIPool->GetObject() : nullptr;
    if (!bar) return nullptr;
    bar->SetActive(true);
    // Parenting comes before placing, so the position and scale set below are the ones that hold
    // under the new parent.
    if (HPUIParent) bar->transform()->SetParent(HPUIParent->transform(), false);
    bar->transform()->SetPosition(pos);
    // The tables give the bar's scale in x and y only; a flat z would make its matrix singular.
    if (scale.z == 0) scale.z = 1;
    bar->transform()->SetLocalScale(scale);
    HPUIList[enemyIdx] = bar;
    return bar;
}

void UIManager::UnLink_HPUI(int enemyIdx) {
    auto it = HPUIList.find(enemyIdx);
    if (it == HPUIList.end()) return;
    // A bar destroyed in the meantime is not returned to the pool, but its entry is still removed
    // below.
    if (it->second && hpUIPool) hpUIPool->Return(it->second.get());
    HPUIList.erase(it);
}

void UIManager::Update_HPUI(int enemyIdx, float hp) {
    auto it = HPUIList.find(enemyIdx);
    // An enemy without a bar, or whose bar is gone, is ignored, so callers need not check first.
    if (it == HPUIList.end() || !it->second) return;
    if (auto* slider = it->second->GetComponentInChildren<engine::Slider>(true)) slider->SetValueWithoutNotify(hp);
}

void UIManager::Set_SeedGauge(float value) {
    if (SeedSlide) SeedSlide->SetValueWithoutNotify(value);
}

void UIManager::Set_SeedLv(int lv) {
    SetLabel(SeedLevel, std::to_string(lv));
    if (!SeedImg) return;
    // A missing picture keeps the one on show, so the store never goes blank.
    if (auto sprite = SpriteManager::instance()->GetStuffSprite(lv)) SeedImg->sprite = std::move(sprite);
}

void UIManager::Set_SeedStep(int current, int max) {
    SetLabel(SeedStep, Fraction(current, max));
    // The mark shows only when the two are equal: on at 5 of 5, off at 4 of 5.
    Show(SeedMax, current == max);
}

void UIManager::SetGold(int count) { SetGain(Gold, count); }

void UIManager::SetDiamond(int count) { SetGain(Diamond, count); }

void UIManager::SetPopulation(int current, int max) { SetLabel(Population, Fraction(current, max)); }

void UIManager::SetPopulationAlert() {
    if (Population) PlayClip(Population->gameObject(), "");
}

void UIManager::SetSeedBoostEnable(bool enable) { Show(SkillSeedBoost, enable); }

void UIManager::RegisterButtonCallbacks() {
    // Through the instance, not this: a HUD copy that goes at once must not leave dead callbacks.
    auto on = [](void (UIManager::*handler)()) { return [handler] { (UIManager::instance()->*handler)(); }; };
    // The table pairs each button handle with its handler; a button the scene did not set is
    // skipped in the loop below.
    const std::pair<engine::Handle<UIMiniButton>*, void (UIManager::*)()> buttons[] = {
        {&Book, &UIManager::OnBook}, {&Achieve, &UIManager::OnAchieve}, {&Rage, &UIManager::OnRage},
        {&Acc, &UIManager::OnAcc},   {&Focus, &UIManager::OnFocus},     {&SeedBoost, &UIManager::OnSeedAcc}};
    for (const auto& [button, handler] : buttons)
        if (*button) (*button)->SetCallback(on(handler));
}

void UIManager::SetUpgradeEnableCount(int count) {
    SetLabel(UpgradeCountText, std::to_string(count));
    // The text is already written at this point, so a count of 0 or less only hides the badge and
    // returns before the arrow is considered.
    if (count <= 0) {
        Show(UpgradeCount, false);
        return;
    }
    Show(UpgradeCount, true);
    // State 0 is the step still open. While it stays 0, each positive count asks for the arrow
    // again.
    if (GameConfig::instance()->GetTutorialState(TutorialStep::Upgrade) == 0)
        ShowTutorialArrow(TutorialStep::Upgrade, true);
}

void UIManager::SetAchieveEnableCount(int count) {
    SetLabel(AchieveCountText, std::to_string(count));
    Show(AchieveCount, count > 0);
}

void UIManager::SetUpgradeEnableRefresh() {
    // The popup, when the scene has one, does the recount itself. Otherwise the rows are counted
    // directly, so the badge does not depend on the popup being there.
    if (auto* popup = dynamic_cast<UI_PopupUpgrade*>(PopupOf(PopupUpgrade.get())))
        popup->RefreshEnableCount();
    else
        SetUpgradeEnableCount(UI_ScrollUpgrade::CountEnable());
}

int UIManager::CountAchieveEnable() { return UI_PopupAchieve::GetEnableCount(); }

void UIManager::SetAchieveEnableRefresh() { SetAchieveEnableCount(CountAchieveEnable()); }

void UIManager::OnRage() {
    SkillManager::instance()->UseSkill(static_cast<int>(SkillDef::Rage), Rage.get());
    GameConfig::instance()->SetTutorialState(TutorialStep::Fury);
    ShowTutorialArrow(TutorialStep::Fury, false);
}

void UIManager::OnAcc() {
    SkillManager::instance()->UseSkill(static_cast<int>(SkillDef::Acc), Acc.get());
    GameConfig::instance()->SetTutorialState(TutorialStep::Acc);
    ShowTutorialArrow(TutorialStep::Acc, false);
}

void UIManager::OnSeedAcc() {
    SkillManager::instance()->UseSkill(static_cast<int>(SkillDef::SeedBoost), SeedBoost.get());
    GameConfig::instance()->SetTutorialState(TutorialStep::StuffAcc);
    ShowTutorialArrow(TutorialStep::StuffAcc, false);
}

void UIManager::OnFocus() {}

void UIManager::SetSkillTime(int skillType, int time) {
    if (UIMiniButton* button = SkillButton(skillType)) button->SetTime(time);
}

void UIManager::SetSkillLevel(int skillType, int level) {
    if (UIMiniButton* button = SkillButton(skillType)) button->SetCount(level);
}

void UIManager::Rotate() {
    if (!AdsParent) return;
    engine::Transform* strip = AdsParent->transform();
    engine::Vector3 s = strip->localScale();
    // Only the sign changes, so two calls cancel out: 1 becomes -1, then 1 again.
    s.x = -s.x;
    strip->SetLocalScale(s);
    FaceAdLabelsForward();
}

// Gives each label the sign that cancels the mirroring above it. The result depends on the current
// scales and not on earlier calls, so running it again changes nothing.
void UIManager::FaceAdLabelsForward() {
    if (!AdsParent) return;
    engine::Transform* strip = AdsParent->transform();
    // The buttons swap places; their labels (the cool-down seconds) still read forwards.
    for (engine::Text* label : AdsParent->GetComponentsInChildren<engine::Text>(true)) {
        float above = 1;
        // Multiplies the x scales from the label's parent up to and including the strip. With the
        // strip at -1 and a button at 1 the product is -1, so a label of 1 becomes -1 and reads
        // forwards, as -1 * -1 is 1. Scales above the strip are left out.
        for (engine::Transform* t = label->transform()->parent(); t; t = t->parent()) {
            above *= t->localScale().x;
            if (t == strip) break;
        }
        engine::Vector3 own = label->transform()->localScale();
        // The size is taken through fabs, so a label already at -1 goes back to 1 once the strip
        // is no longer flipped.
        own.x = above < 0 ? -std::fabs(own.x) : std::fabs(own.x);
        label->transform()->SetLocalScale(own);
    }
}

void UIManager::ShowLoadingUI(bool show) { Show(Loading, show); }

void UIManager::ShowLoadingError(const std::string& text) {
    // Shown here as well, so the message appears even if the overlay was already hidden.
    Show(Loading, true);
    SetLabel(LoadingText, text);
}


void UIManager::OnCreateNinja() {
    // The click plays before UseSeed runs, whatever comes of the attempt.
    SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::button_click);
    GameManager::instance()->UseSeed();
}
