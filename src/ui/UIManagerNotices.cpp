// The HUD's notices: alerts, the tutorial arrows, the boss banner, the skill-target marker, the
// reward notice; and the HUD as the view of the field, the skills and the services.
#include "ui/UIManager.h"

#include <array>
#include <cmath>
#include <utility>

#include "battle/GameManager.h"
#include "battle/TutorialStep.h"
#include "data/DataManager.h"
#include "engine/Time.h"
#include "presentation/ComfortSettings.h"
#include "skills/SkillTargetUI.h"
#include "skills/UIMiniButton.h"
#include "ui/BossBanner.h"
#include "ui/UI_PopupShop.h"
#include "ui/UIManagerDetail.h"

using namespace uimanager_detail;

void UIManager::ShowAlert(const std::string& msg) { StartRoutine(HideAlert(msg, -1)); }

void UIManager::ShowAlert(int wordCode) {
    const LanguageInfo* word = DataManager::instance()->GetLanguageWord(wordCode, GameManager::instance()->GetLaunguageType());
    if (word) StartRoutine(HideAlert(word->Text, word->FontSize));
}

engine::Routine UIManager::HideAlert(std::string msg, int fontSize) {
    co_await engine::WaitSeconds(0.1f);
    Show(Alert, true);
    SetLabel(TextAlert, msg);
    // The size stays for later alerts; a text alert keeps whatever size the last word set.
    if (fontSize > 0 && TextAlert) TextAlert->fontSize = fontSize;
    co_await engine::WaitSeconds(1.5f);
    Show(Alert, false);
    SetLabel(TextAlert, "");
}

std::array<std::pair<int, engine::Handle<engine::GameObject>*>, 7> UIManager::Arrows() {
    return {{{TutorialStep::Stuff, &TutorialArrowStuff},
             {TutorialStep::Upgrade, &TutorialArrowUpgrade},
             {TutorialStep::Focus, &TutorialArrowFocus},
             {TutorialStep::Acc, &TutorialArrowAcc},
             {TutorialStep::Fury, &TutorialArrowFury},
             {TutorialStep::StuffAcc, &TutorialArrowStuffAcc},
             {TutorialStep::Fusion, &TutorialArrowFusion}}};
}

void UIManager::ShowTutorialArrow(int type, bool active) {
    // The focus arrow is only ever hidden by Reset.
    if (type == TutorialStep::Focus) return;
    engine::Handle<engine::GameObject>* arrow = nullptr;
    for (const auto& [n, a] : Arrows())
        if (n == type) arrow = a;
    if (!arrow) return;
    if (type != TutorialStep::Fusion) {
        Show(*arrow, active);
        return;
    }
    if (active) {
        GameManager* gm = GameManager::instance();
        moveArrowRoutine = StartRoutine(MoveArrow(*arrow, gm->GetNinjaPos(0), gm->GetNinjaPos(1)));
    } else {
        Show(*arrow, false);
        if (moveArrowRoutine) StopRoutine(moveArrowRoutine);
        moveArrowRoutine.Reset();
    }
}

engine::Routine UIManager::MoveArrow(engine::Handle<engine::GameObject> obj, engine::Vector3 start, engine::Vector3 target) {
    constexpr float kStep = 0.016666f;
    constexpr float kSpeed = 5.0f;
    co_await engine::WaitSeconds(5.0f);
    if (!obj) co_return;
    obj->SetActive(true);
    obj->transform()->SetPosition(start);
    // Reduced motion: the arrow points at the first ninja and stays there.
    if (ComfortSettings::ReducedMotion()) co_return;
    engine::Vector3 direction = (target - start).Normalized();
    for (;;) {
        co_await engine::WaitSeconds(kStep);
        if (!obj || !obj->activeSelf()) co_return;
        obj->transform()->SetPosition(obj->transform()->position() + direction * (kStep * kSpeed));
        const engine::Vector3 p = obj->transform()->position();
        const float dx = p.x - target.x, dy = p.y - target.y;
        if (std::sqrt(dx * dx + dy * dy) < 0.05f) {
            std::swap(start, target);
            direction = (target - start).Normalized();
        }
    }
}

engine::Routine UIManager::HideObject(engine::Handle<engine::GameObject> obj, float time) {
    co_await engine::WaitSeconds(time);
    Show(obj, false);
}

std::vector<int> UIManager::ShownArrows() {
    std::vector<int> shown;
    for (const auto& [n, arrow] : Arrows())
        if (*arrow && (*arrow)->activeInHierarchy()) shown.push_back(n);
    return shown;
}

std::string UIManager::AlertText() const {
    return Alert && Alert->activeInHierarchy() && TextAlert ? TextAlert->text : std::string();
}

// ---- boss banner ----

BossBanner* UIManager::Banner() {
    if (auto* banner = gameObject()->GetComponent<BossBanner>()) return banner;
    return gameObject()->AddComponent<BossBanner>();
}

void UIManager::StartBossMode(int time) { Banner()->StartBossMode(time); }

void UIManager::SetBossModeTimer(int time) { Banner()->SetBossModeTimer(time); }

void UIManager::EndBossMode(bool success) { Banner()->EndBossMode(success); }

bool UIManager::IsSkillTargetShown() const { return SkillTargetUI && SkillTargetUI->activeSelf(); }

void UIManager::SetSkillTarget(engine::GameObject* target) {
    Show(SkillTargetUI, target != nullptr);
    if (SkillTargetUI)
        if (auto* marker = SkillTargetUI->GetComponent<::SkillTargetUI>()) marker->SetTarget(target);
}

void UIManager::ShowAdsRewardUI(int resType, int res) {
    if (!AdsReward) return;
    if (auto* notice = AdsReward->GetComponent<AdsRewardAlram>()) notice->Show(resType, res);
}

FieldView* UIManager::FieldViewOfScene() { return UIManager::instance(); }

SkillView* UIManager::SkillViewOfScene() { return UIManager::instance(); }

ServiceView* UIManager::ServiceViewOfScene() { return UIManager::instance(); }

ServiceView* UIManager::ServiceViewIfPresent() { return UIManager::IsInstance() ? UIManager::instance() : nullptr; }

UIMiniButton* UIManager::SkillButton(int skillType) {
    switch (skillType) {
        case 1: return Rage.get();
        case 2: return Acc.get();
        case 3: return Focus.get();
        case 4: return SeedBoost.get();
        default: return nullptr;
    }
}
