// The HUD's notices: alerts, the tutorial arrows, the boss banner, the skill-target marker, the
// reward notice; and the HUD as the view of the field, the skills and the services.
#include "ui/UIManager.h"

#include <array>
#include <cmath>
#include <utility>

#include "battle/GameManager.h"
#include "battle/TutorialStep.h"
#include "data/DataManager.h"
#include "engine/core/Time.h"
#include "presentation/ComfortSettings.h"
#include "ui/SkillTargetUI.h"
#include "ui/UIMiniButton.h"
#include "ui/BossBanner.h"
#include "ui/TutorialArrows.h"
#include "ui/UI_PopupShop.h"
#include "ui/UIManagerDetail.h"
#include "ui/VideoFlow.h"

using namespace uimanager_detail;

void UIManager::ShowAlert(const std::string& msg) { StartRoutine(HideAlert(msg, -1)); }

// Looks the word up in the current language and takes its font size along with its text. A code
// that has no word there shows no alert.
void UIManager::ShowAlert(int wordCode) {
    const LanguageInfo* word = DataManager::instance()->GetLanguageWord(wordCode, GameManager::instance()->GetLaunguageType());
    if (word) StartRoutine(HideAlert(word->Text, word->FontSize));
}

// Runs as a routine: 0.1 s of waiting, 1.5 s on show, then the alert is hidden and its text
// emptied. msg is taken by value because the routine outlives the call that started it. A fontSize
// of -1, as the text overload passes, leaves the label's size alone.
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

// Finds the arrows component on the HUD's own object and adds it on first use, so the scene need
// not carry one.
TutorialArrows* UIManager::Tutorial() {
    if (auto* arrows = gameObject()->GetComponent<TutorialArrows>()) return arrows;
    return gameObject()->AddComponent<TutorialArrows>();
}

void UIManager::ShowTutorialArrow(int type, bool active) { Tutorial()->ShowTutorialArrow(type, active); }

std::vector<int> UIManager::ShownArrows() { return Tutorial()->ShownArrows(); }

engine::Routine UIManager::HideObject(engine::Handle<engine::GameObject> obj, float time) {
    co_await engine::WaitSeconds(time);
    Show(obj, false);
}

// Gives the text only while the alert is active in the hierarchy; hidden, or with a reference
// unset, it is an empty string.
std::string UIManager::AlertText() const {
    return Alert && Alert->activeInHierarchy() && TextAlert ? TextAlert->text : std::string();
}

// ---- rewarded video ----

VideoFlow* UIManager::Video() {
    if (auto* flow = gameObject()->GetComponent<VideoFlow>()) return flow;
    return gameObject()->AddComponent<VideoFlow>();
}

void UIManager::StartVideo(std::function<void(int)> result) { Video()->StartVideo(std::move(result)); }

// Looks without adding a component, which a const query must not do. A HUD that has not started a
// video may have no VideoFlow yet, and that counts as not in flight.
bool UIManager::IsVideoInFlight() const {
    const auto* flow = gameObject()->GetComponent<VideoFlow>();
    return flow && flow->IsVideoInFlight();
}

// ---- boss banner ----

BossBanner* UIManager::Banner() {
    // Same find-or-add as for the arrows and the video, so the three boss calls below share one
    // banner.
    if (auto* banner = gameObject()->GetComponent<BossBanner>()) return banner;
    return gameObject()->AddComponent<BossBanner>();
}

void UIManager::StartBossMode(int time) { Banner()->StartBossMode(time); }

void UIManager::SetBossModeTimer(int time) { Banner()->SetBossModeTimer(time); }

void UIManager::EndBossMode(bool success) { Banner()->EndBossMode(success); }

bool UIManager::IsSkillTargetShown() const { return SkillTargetUI && SkillTargetUI->activeSelf(); }

// A null target hides the marker and is also handed on to it. The leading :: picks the class,
// because the member handle of the same name hides it inside UIManager.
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

// Asks IsInstance() first, so that without a HUD the caller gets null and instance() is not
// called.
ServiceView* UIManager::ServiceViewIfPresent() { return UIManager::IsInstance() ? UIManager::instance() : nullptr; }

// Types 1 to 4 map to the four skill buttons. Another number, or a button the scene does not set,
// gives null, so the result needs a check.
UIMiniButton* UIManager::SkillButton(int skillType) {
    switch (skillType) {
        case 1: return Rage.get();
        case 2: return Acc.get();
        case 3: return Focus.get();
        case 4: return SeedBoost.get();
        default: return nullptr;
    }
}
