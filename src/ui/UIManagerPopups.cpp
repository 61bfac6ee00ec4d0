// The HUD's popup openers and closers; the stack, the current popup and the pause are PopupStack's.
#include "ui/UIManager.h"
#include "data/WordCodes.h"

#include <array>
#include <utility>

#include "battle/GameManager.h"
#include "battle/TutorialStep.h"
#include "engine/core/Log.h"
#include "presentation/InlineWord.h"
#include "presentation/SoundManager.h"
#include "save/GameConfig.h"
#include "services/GameServiceSdk.h"
#include "services/GooglePlayGame.h"
#include "ui/PopupStack.h"
#include "ui/UI_Popup.h"
#include "ui/UI_PopupBook.h"
#include "ui/UI_PopupOption.h"
#include "ui/UI_PopupShop.h"
#include "ui/UI_PopupUpgrade.h"
#include "ui/UIManagerDetail.h"

using namespace uimanager_detail;


// Holds the addresses of the member handles, not copies, so a popup assigned later is still seen
// through the array.
std::array<engine::Handle<engine::GameObject>*, 10> UIManager::Popups() {
    return {&PopupUpgrade, &PopupAchieve, &PopupShop,  &PopupBook,        &PopupNewNinja,
            &PopupCheat,   &PopupOption,  &PopupExit, &PopupThiefReward, &PopupCheckAds};
}

// The ten of Popups() and four more. Hiding, relabelling and the on-screen check walk this list
// and dereference each pointer, so a new popup belongs here with the size raised to match; a spare
// slot would be a null pointer.
std::array<engine::Handle<engine::GameObject>*, 14> UIManager::AllPopups() {
    return {&PopupUpgrade, &PopupAchieve,     &PopupShop,     &PopupBook, &PopupNewNinja,
            &PopupCheat,   &PopupOption,      &PopupExit,     &PopupThiefReward,
            &PopupCheckAds, &PopupAway,       &PopupStats,    &PopupExtras,
            &PopupRise};
}

PopupStack* UIManager::Stack() {
    if (auto* stack = GetComponent<PopupStack>()) return stack;
    return gameObject()->AddComponent<PopupStack>();
}

// Reads the stack without creating it: no PopupStack yet means no current popup.
engine::GameObject* UIManager::currentPopup() const {
    const PopupStack* stack = GetComponent<PopupStack>();
    return stack ? stack->Current() : nullptr;
}

// Empties the stack before hiding the objects, so no popup stays recorded as current once it is
// off the screen. Unset handles are skipped by Show.
void UIManager::HideAllPopups() {
    Stack()->Clear();
    for (auto* popup : AllPopups()) Show(*popup, false);
}

UI_Popup* UIManager::PopupOf(engine::GameObject* popup) { return PopupStack::PopupOf(popup); }

namespace {
bool PlayRuns() { return GameManager::instance()->IsGameStarted(); }
void Click() { SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::button_click); }
}  // namespace

// The shared way in for the menu popups: refused before play starts or without a popup, otherwise
// click, show, fill, make current. fill runs between the last two steps, so the content is ready
// when the popup becomes current. The result tells the caller whether it opened.
bool UIManager::OpenMenu(engine::GameObject* popup, const std::function<void(UI_Popup*)>& fill) {
    if (!PlayRuns() || !popup) return false;
    Click();
    UI_Popup* p = Stack()->Show(popup);
    if (fill) fill(p);
    Stack()->MakeCurrent(popup);
    return true;
}

// The pause, the saved tutorial step and the hiding of its arrow sit inside fill, so a refused
// opening changes none of them. The cast yields null for a null or different popup, which then
// just skips Open().
void UIManager::OnUpgrade() {
    OpenMenu(PopupUpgrade.get(), [this](UI_Popup* p) {
        if (auto* upgrade = dynamic_cast<UI_PopupUpgrade*>(p)) upgrade->Open();
        GameManager::instance()->SetGamePause(true);
        GameConfig::instance()->SetTutorialState(TutorialStep::Upgrade);
        ShowTutorialArrow(TutorialStep::Upgrade, false);
    });
}

void UIManager::OnShop() { OpenMenu(PopupShop.get()); }

void UIManager::OnBook() {
    const bool opened = OpenMenu(PopupBook.get(), [](UI_Popup* p) {
        if (auto* book = dynamic_cast<UI_PopupBook*>(p)) book->Open();
    });
    // The new-entry mark set by OpenNewNinjaInfo goes away only if the book really opened; a
    // refused press keeps it.
    if (opened) Show(NewBook, false);
}

void UIManager::OnAchieve() { OpenMenu(PopupAchieve.get()); }

// Has the same conditions and order as OpenMenu but plays no click.
void UIManager::OpenOption() {
    if (!PlayRuns() || !PopupOption) return;
    if (auto* option = dynamic_cast<UI_PopupOption*>(Stack()->Show(PopupOption.get()))) option->Open();
    Stack()->MakeCurrent(PopupOption.get());
}

// Goes straight to the stack, without OpenMenu's check that play has started and without its
// click.
UI_Popup* UIManager::OpenExtraPopup(engine::GameObject* popup) { return Stack()->Open(popup); }

void UIManager::OpenCheat() { Stack()->Open(PopupCheat.get()); }

void UIManager::OpenGooglePlayAchieve() {
    // Signed out the service has no screen to show: say how to get one.
    if (!gpgs::GameServiceBackend::Current().IsAuthenticated()) {
        ShowAlert(WordCode::SignInForAchievements);
        return;
    }
    GooglePlayGame::instance()->ShowAchievementUI();
}

// Fills the popup between Show and MakeCurrent, as OpenMenu does, but does not ask whether play
// has started. It also lights the mark on the book button, which stays until OnBook opens the
// book.
void UIManager::OpenNewNinjaInfo(int ninjaLevel) {
    if (!PopupNewNinja) return;
    if (auto* info = dynamic_cast<UI_PopupNewNinja*>(Stack()->Show(PopupNewNinja.get()))) info->SetNinjaInfo(ninjaLevel);
    Stack()->MakeCurrent(PopupNewNinja.get());
    Show(NewBook, true);
}

void UIManager::OpenTheifReward(int reward) {
    if (!PopupThiefReward) return;
    if (auto* thief = dynamic_cast<UI_PopupThief*>(Stack()->Show(PopupThiefReward.get()))) thief->SetReward(reward);
    Stack()->MakeCurrent(PopupThiefReward.get());
}

void UIManager::OpenExitPopup() { Stack()->Open(PopupExit.get()); }

// The callback is moved into the popup, so it must not be used here after SetCallback.
void UIManager::OpenCheckShowAds(int type, std::function<void(int)> callback) {
    if (!PopupCheckAds) {
        // Nobody would ever answer the caller: say no at once rather than leave it waiting.
        engine::Log::Error("UIManager: OpenCheckShowAds without a PopupCheckAds in the scene; answered 0");
        if (callback) callback(0);
        return;
    }
    if (auto* check = dynamic_cast<UI_PopupCheckShowAds*>(Stack()->Show(PopupCheckAds.get())))
        check->SetCallback(type, std::move(callback));
    Stack()->MakeCurrent(PopupCheckAds.get());
}

void UIManager::ClosePopup(engine::GameObject* popup) { Stack()->Close(popup); }

// Returns whether a popup was closed; OnBackKey relies on that to choose its next step.
bool UIManager::ClosePopup() { return Stack()->CloseCurrent(); }

// One press does one thing, in this order: close the service's screen, else close the current
// popup, else ask about leaving. Asking for the exit popup earlier would put it over a popup the
// player meant to close.
void UIManager::OnBackKey() {
    if (GooglePlayGame::instance()->CloseServiceScreen()) return;
    if (!ClosePopup()) OpenExitPopup();
}

// Rewrites the popups' texts, then the inline words under the canvas. The canvas is reached as the
// parent of PopupOption, so without that popup the second part is skipped.
void UIManager::Relabel() {
    for (auto* popup : AllPopups())
        if (UI_Popup* p = PopupOf(popup->get())) p->Relabel();
    // Labels with their words inline are written when shown; those on show now follow at once.
    engine::Transform* canvas = PopupOption ? PopupOption->transform()->parent() : nullptr;
    if (canvas)
        for (InlineWord* word : canvas->gameObject()->GetComponentsInChildren<InlineWord>(true)) word->Apply();
}

// Closes the book through its own OnClose rather than through the stack directly. The book's
// entries call this once a video has earned its reward.
void UIManager::CloseBookPopup() {
    if (UI_Popup* p = PopupOf(PopupBook.get())) p->OnClose();
}

bool UIManager::IsOpenPopupThiefReward() { return PopupThiefReward && PopupThiefReward->activeSelf(); }

bool UIManager::HasCurrentPopup() const { return currentPopup() != nullptr; }

// Looks beyond the current popup, because one can be visible without being current.
// activeInHierarchy leaves out a popup that is switched on under a hidden parent.
bool UIManager::AnyPopupOnScreen() {
    if (HasCurrentPopup()) return true;
    for (auto* popup : AllPopups())
        if (*popup && (*popup)->activeInHierarchy()) return true;
    return false;
}
