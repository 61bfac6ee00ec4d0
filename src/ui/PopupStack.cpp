#include "ui/PopupStack.h"

#include "battle/GameManager.h"
#include "engine/animation/Animation.h"
#include "ui/UI_Popup.h"

namespace {

void Pause(bool pause) { GameManager::instance()->SetGamePause(pause); }

void Forget(std::vector<engine::Handle<engine::GameObject>>& shown, const engine::GameObject* popup) {
    std::erase_if(shown, [popup](const engine::Handle<engine::GameObject>& go) { return go.get() == popup; });
}

}  // namespace

UI_Popup* PopupStack::PopupOf(engine::GameObject* popup) { return popup ? popup->GetComponent<UI_Popup>() : nullptr; }

void PopupStack::PruneShown() {
    std::erase_if(shownPopups, [](const engine::Handle<engine::GameObject>& go) {
        if (!go) return true;
        const UI_Popup* p = PopupOf(go.get());
        return p ? !p->IsOpen() : !go->activeInHierarchy();
    });
    current = shownPopups.empty() ? engine::Handle<engine::GameObject>() : shownPopups.back();
}

UI_Popup* PopupStack::Show(engine::GameObject* popup) {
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

void PopupStack::MakeCurrent(engine::GameObject* popup) {
    Pause(true);
    PruneShown();
    Forget(shownPopups, popup);
    shownPopups.emplace_back(popup);
    current = popup;
}

UI_Popup* PopupStack::Open(engine::GameObject* popup) {
    if (!popup) return nullptr;
    UI_Popup* p = Show(popup);
    MakeCurrent(popup);
    return p;
}

void PopupStack::Close(engine::GameObject* popup) {
    const engine::GameObject* wasCurrent = current.get();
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
    Forget(shownPopups, popup);
    PruneShown();
    if (!current) {
        Pause(false);
        return;
    }
    // A popup shown is a game paused; the one beneath is current again.
    Pause(true);
    if (current.get() != wasCurrent)
        if (UI_Popup* p = PopupOf(current.get())) p->OnCurrentAgain();
}

bool PopupStack::CloseCurrent() {
    // Hidden under the protocol's feet (a HUD reset): forgotten, or the back key would be dead.
    PruneShown();
    engine::GameObject* popup = current.get();
    if (!popup) return false;
    if (UI_Popup* p = PopupOf(popup))
        p->OnClose();
    else
        Close(popup);
    return true;
}

void PopupStack::Clear() {
    for (auto& [id, routine] : hidePopupRoutines) StopRoutine(routine);
    hidePopupRoutines.clear();
    shownPopups.clear();
    current.reset();
}

engine::Routine PopupStack::HidePopup(engine::Handle<engine::GameObject> popup, float time) {
    co_await engine::WaitSeconds(time);
    if (popup) {
        hidePopupRoutines.erase(popup->GetInstanceID());
        popup->SetActive(false);
    }
}
