#include "ui/UI_PopupOption.h"

#include "engine/App.h"
#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "ui/UIManager.h"

namespace {

void Show(const engine::Handle<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

}  // namespace

void UI_PopupOption::Open() {
    engine::Log::Info("Open PopupOption ");
    GameConfig* config = GameConfig::instance();
    const bool left = config->GetNinjaRotate() == 1;
    Show(RotateLeft, left);
    Show(RotateRight, !left);
    const bool sound = config->GetAudioState() == 1;
    Show(SoundOn, sound);
    Show(SoundOff, !sound);
}

void UI_PopupOption::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}

void UI_PopupExit::OnExit() {
    if (!IsOpen()) return;
    engine::App::RequestQuit();
}

void UI_PopupExit::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}

void UI_PopupThief::SetReward(int value) {
    reward = value;
    if (RewardAmount) RewardAmount->text = std::to_string(value);
    flag = false;
    ++offer;
    if (closeWaitRoutine) StopRoutine(closeWaitRoutine);
    closeWaitRoutine = StartRoutine(CloseWait());
}

void UI_PopupThief::OnReward() {
    if (flag || !IsOpen()) return;
    flag = true;
    // The countdown would close the popup under the video and leave its answer to a closed popup.
    if (closeWaitRoutine) StopRoutine(closeWaitRoutine);
    const int offered = reward, asked = offer;
    engine::Handle<UI_PopupThief> self(this);
    ResManager::instance()->UseRes(ResManager::kVideo, 0, [self, offered, asked](int r) {
        if (UI_PopupThief* popup = self.get(); popup && popup->offer == asked) popup->OnClose();
        engine::EventSystem::current()->SetSelectedGameObject(nullptr);
        if (r != 1) return;
        ResManager::instance()->AddRes(ResManager::kDiamond, offered);
        UIManager::instance()->ShowAdsRewardUI(ResManager::kDiamond, offered);
    });
}

void UI_PopupThief::OnGiveup() {
    if (flag || !IsOpen()) return;
    flag = true;
    OnClose();
}

void UI_PopupThief::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}

engine::Routine UI_PopupThief::CloseWait() { return CountDownThenClose(Timer, kCloseWaitSeconds); }

void UI_PopupCheat::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}
