// The popup stack of the HUD: the openers, the current popup and the pause, closing.
#include "ui/UIManager.h"

#include <array>
#include <cmath>
#include <utility>

#include "battle/GameManager.h"
#include "battle/TutorialStep.h"
#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "presentation/InlineWord.h"
#include "presentation/SoundManager.h"
#include "save/GameConfig.h"
#include "services/GooglePlayGame.h"
#include "ui/UI_Popup.h"
#include "ui/UI_PopupBook.h"
#include "ui/UI_PopupOption.h"
#include "ui/UI_PopupShop.h"
#include "ui/UI_PopupUpgrade.h"
#include "ui/UIManagerDetail.h"

using namespace uimanager_detail;


std::array<engine::Handle<engine::GameObject>*, 10> UIManager::Popups() {
    return {&PopupUpgrade, &PopupAchieve, &PopupShop,  &PopupBook,        &PopupNewNinja,
            &PopupCheat,   &PopupOption,  &PopupExit, &PopupThiefReward, &PopupCheckAds};
}

std::array<engine::Handle<engine::GameObject>*, 13> UIManager::AllPopups() {
    return {&PopupUpgrade, &PopupAchieve,     &PopupShop,     &PopupBook, &PopupNewNinja,
            &PopupCheat,   &PopupOption,      &PopupExit,     &PopupThiefReward,
            &PopupCheckAds, &PopupAway,       &PopupStats,    &PopupExtras};
}

void UIManager::PruneShown() {
    std::erase_if(shownPopups, [](const engine::Handle<engine::GameObject>& go) {
        if (!go) return true;
        const UI_Popup* p = PopupOf(go.get());
        return p ? !p->IsOpen() : !go->activeInHierarchy();
    });
    currentPopup = shownPopups.empty() ? engine::Handle<engine::GameObject>() : shownPopups.back();
}

void UIManager::HideAllPopups() {
    for (auto& [id, routine] : hidePopupRoutines) StopRoutine(routine);
    hidePopupRoutines.clear();
    for (auto* popup : AllPopups()) Show(*popup, false);
    shownPopups.clear();
    currentPopup.reset();
}

UI_Popup* UIManager::PopupOf(engine::GameObject* popup) { return popup ? popup->GetComponent<UI_Popup>() : nullptr; }

UI_Popup* UIManager::ShowPopup(engine::GameObject* popup) {
    if (!popup) return nullptr;
    // Opened again while its close clip plays: it stays up (else the game would stay paused with
    // nothing on screen), back at full size.
    if (auto it = hidePopupRoutines.find(popup->GetInstanceID()); it != hidePopupRoutines.end()) {
        StopRoutine(it->second);
        hidePopupRoutines.erase(it);
    }
    if (auto* anim = popup->GetComponent<engine::Animation>()) anim->Stop();
    popup->transform()->SetLocalScale({1, 1, 1});
    popup->SetActive(true);
    UI_Popup* p = PopupOf(popup);
    if (p) p->MarkOpened();
    return p;
}

void UIManager::MakeCurrent(engine::GameObject* popup) {
    GameManager::instance()->SetGamePause(true);
    PruneShown();
    // Opened again while shown beneath another: it moves to the top.
    std::erase_if(shownPopups, [popup](const engine::Handle<engine::GameObject>& go) { return go.get() == popup; });
    shownPopups.emplace_back(popup);
    currentPopup = popup;
}

namespace {
bool PlayRuns() { return GameManager::instance()->IsGameStarted(); }
void Click() { SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::button_click); }
}  // namespace

void UIManager::OnUpgrade() {
    if (!PlayRuns() || !PopupUpgrade) return;
    Click();
    if (auto* upgrade = dynamic_cast<UI_PopupUpgrade*>(ShowPopup(PopupUpgrade.get()))) upgrade->Open();
    GameManager::instance()->SetGamePause(true);
    GameConfig::instance()->SetTutorialState(TutorialStep::Upgrade);
    ShowTutorialArrow(TutorialStep::Upgrade, false);
    MakeCurrent(PopupUpgrade.get());
}

void UIManager::OnShop() {
    if (!PlayRuns() || !PopupShop) return;
    Click();
    ShowPopup(PopupShop.get());
    MakeCurrent(PopupShop.get());
}

void UIManager::OnBook() {
    if (!PlayRuns() || !PopupBook) return;
    Click();
    if (auto* book = dynamic_cast<UI_PopupBook*>(ShowPopup(PopupBook.get()))) book->Open();
    MakeCurrent(PopupBook.get());
    Show(NewBook, false);
}

void UIManager::OnAchieve() {
    if (!PlayRuns() || !PopupAchieve) return;
    Click();
    ShowPopup(PopupAchieve.get());
    MakeCurrent(PopupAchieve.get());
}

void UIManager::OpenOption() {
    if (!PlayRuns() || !PopupOption) return;
    if (auto* option = dynamic_cast<UI_PopupOption*>(ShowPopup(PopupOption.get()))) option->Open();
    MakeCurrent(PopupOption.get());
}

UI_Popup* UIManager::OpenExtraPopup(engine::GameObject* popup) {
    if (!popup) return nullptr;
    UI_Popup* p = ShowPopup(popup);
    MakeCurrent(popup);
    return p;
}

void UIManager::OpenCheat() {
    if (!PopupCheat) return;
    ShowPopup(PopupCheat.get());
    MakeCurrent(PopupCheat.get());
}

void UIManager::OpenGooglePlayAchieve() { GooglePlayGame::instance()->ShowAchievementUI(); }

void UIManager::OpenNewNinjaInfo(int ninjaLevel) {
    if (!PopupNewNinja) return;
    if (auto* info = dynamic_cast<UI_PopupNewNinja*>(ShowPopup(PopupNewNinja.get()))) info->SetNinjaInfo(ninjaLevel);
    MakeCurrent(PopupNewNinja.get());
    Show(NewBook, true);
}

void UIManager::OpenTheifReward(int reward) {
    if (!PopupThiefReward) return;
    if (auto* thief = dynamic_cast<UI_PopupThief*>(ShowPopup(PopupThiefReward.get()))) thief->SetReward(reward);
    MakeCurrent(PopupThiefReward.get());
}

void UIManager::OpenExitPopup() {
    if (!PopupExit) return;
    ShowPopup(PopupExit.get());
    MakeCurrent(PopupExit.get());
}

void UIManager::OpenCheckShowAds(int type, std::function<void(int)> callback) {
    if (!PopupCheckAds) {
        // Nobody would ever answer the caller: say no at once rather than leave it waiting.
        engine::Log::Error("UIManager: OpenCheckShowAds without a PopupCheckAds in the scene; answered 0");
        if (callback) callback(0);
        return;
    }
    if (auto* check = dynamic_cast<UI_PopupCheckShowAds*>(ShowPopup(PopupCheckAds.get())))
        check->SetCallback(type, std::move(callback));
    MakeCurrent(PopupCheckAds.get());
}

void UIManager::ClosePopup(engine::GameObject* popup) {
    const engine::GameObject* wasCurrent = currentPopup.get();
    if (popup) {
        if (UI_Popup* p = PopupOf(popup)) p->MarkClosing();
        float length = 0;
        if (auto* anim = popup->GetComponent<engine::Animation>()) {
            if (const engine::AnimationClip* clip = anim->GetClip("UI_Popup_Close_01")) length = clip->length;
            anim->Play("UI_Popup_Close_01");
        }
        const int id = popup->GetInstanceID();
        if (auto it = hidePopupRoutines.find(id); it != hidePopupRoutines.end()) StopRoutine(it->second);
        hidePopupRoutines[id] = StartRoutine(HidePopup(popup, length));
    }
    // The closing popup (marked closing above) leaves the stack with any hidden meanwhile.
    std::erase_if(shownPopups, [popup](const engine::Handle<engine::GameObject>& go) { return go.get() == popup; });
    PruneShown();
    if (!currentPopup) {
        GameManager::instance()->SetGamePause(false);
        return;
    }
    // A popup shown is a game paused; the one beneath is current again.
    GameManager::instance()->SetGamePause(true);
    if (currentPopup.get() != wasCurrent)
        if (UI_Popup* p = PopupOf(currentPopup.get())) p->OnCurrentAgain();
}

bool UIManager::ClosePopup() {
    // Hidden under the protocol's feet (a HUD reset): forgotten, or the back key would be dead.
    PruneShown();
    engine::GameObject* popup = currentPopup.get();
    if (!popup) return false;
    if (UI_Popup* p = PopupOf(popup))
        p->OnClose();
    else
        ClosePopup(popup);
    return true;
}

void UIManager::OnBackKey() {
    if (GooglePlayGame::instance()->CloseServiceScreen()) return;
    if (!ClosePopup()) OpenExitPopup();
}

void UIManager::Relabel() {
    for (auto* popup : AllPopups())
        if (UI_Popup* p = PopupOf(popup->get())) p->Relabel();
    // Labels with their words inline are written when shown; those on show now follow at once.
    engine::Transform* canvas = PopupOption ? PopupOption->transform()->parent() : nullptr;
    if (canvas)
        for (InlineWord* word : canvas->gameObject()->GetComponentsInChildren<InlineWord>(true)) word->Apply();
}

engine::Routine UIManager::HidePopup(engine::Handle<engine::GameObject> popup, float time) {
    co_await engine::WaitSeconds(time);
    if (popup) {
        hidePopupRoutines.erase(popup->GetInstanceID());
        popup->SetActive(false);
    }
}

void UIManager::CloseBookPopup() {
    if (UI_Popup* p = PopupOf(PopupBook.get())) p->OnClose();
}

bool UIManager::IsOpenPopupThiefReward() { return PopupThiefReward && PopupThiefReward->activeSelf(); }

bool UIManager::HasCurrentPopup() const { return static_cast<bool>(currentPopup); }
