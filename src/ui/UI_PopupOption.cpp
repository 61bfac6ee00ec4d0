/*
 * Carries out the taps on the option, exit, thief-reward and cheat popups, and reveals the cheat
 * entry on the HUD. Tap handlers act only while IsOpen(), and closing goes through
 * UIManager::ClosePopup. Settings live in GameConfig; Open() copies them onto pairs of faces, and
 * the rotation and sound handlers then take the shown face as the current state, so Open() must
 * run before them. Sign-in and video answers can arrive late, so their callbacks hold the popup by
 * Handle and check it first.
 */
#include "ui/UI_PopupOption.h"

#include "battle/GameManager.h"
#include "data/WordCodes.h"
#include "engine/core/App.h"
#include "engine/audio/Audio.h"
#include "engine/widgets/EventSystem.h"
#include "engine/core/Log.h"
#include "presentation/LocalizeManager.h"
#include "presentation/NumberFormat.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "save/SaveBackup.h"
#include "services/GooglePlayGame.h"
#include "services/MyStatistics.h"
#include "ui/UIManager.h"

namespace {

void Show(const engine::Handle<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

bool IsShown(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }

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
    // Set without notice, so that opening the popup does not pass for the player picking a
    // language.
    if (SelectLanguage) SelectLanguage->SetValueWithoutNotify(config->GetLanguageType());
    const bool signedIn = GooglePlayGame::instance()->bLogin();
    engine::Log::Info(std::string("Open PopupOption ") + (signedIn ? "True" : "False"));
    ShowAccount(signedIn);
}

void UI_PopupOption::ShowAccount(bool signedIn) {
    Show(GooglePlayLogin, !signedIn);
    for (auto* control : {&GooglePlayActive, &DataSave, &DataLoad, &Logout}) Show(*control, signedIn);
    if (ProfileName) ProfileName->text = signedIn ? GooglePlayGame::instance()->GetNameGPGS() : std::string();
    // Backups are local, so the undo depends on one existing and not on the sign-in state.
    Show(RestoreBackup, !SaveBackup::LoadBackups().empty());
}

void UI_PopupOption::OnRotate() {
    if (!IsOpen()) return;
    // The shown face is the state: with left showing, left is true, so left is hidden and right
    // shown. It is read before either Show() call, which would change the answer.
    const bool left = IsShown(RotateLeft);
    Show(RotateLeft, !left);
    Show(RotateRight, left);
    GameManager::instance()->SetNinjaRotate();
}

void UI_PopupOption::OnSoundEnable() {
    if (!IsOpen()) return;
    GameConfig* config = GameConfig::instance();
    if (IsShown(SoundOn)) {
        Show(SoundOn, false);
        Show(SoundOff, true);
        engine::AudioListener::SetVolume(0);
        config->SetAudioState(0);
    } else {
        Show(SoundOn, true);
        Show(SoundOff, false);
        config->SetAudioState(1);
        engine::AudioListener::SetVolume(1);
    }
}

void UI_PopupOption::OnSelectLanguage() {
    if (!IsOpen() || !SelectLanguage) return;
    // The index is saved first because code-written texts, such as those of UI_PopupRise, read the
    // language from GameConfig when Relabel() rebuilds them.
    GameConfig::instance()->SetLanguageType(SelectLanguage->value());
    LocalizeManager::instance()->ChangeLanguage(GameManager::instance()->GetLaunguageType());
    // The texts code writes (rows, prices, the additions' inline words) follow as well.
    UIManager::instance()->Relabel();
}

void UI_PopupOption::OnLogin() {
    if (!IsOpen()) return;
    engine::Handle<UI_PopupOption> self(this);
    GooglePlayGame::instance()->LoginGPGS([self](bool ok) {
        if (UI_PopupOption* p = self.get(); p && ok) p->ShowAccount(true);
    });
}

void UI_PopupOption::OnDataSave() {
    if (IsOpen()) GooglePlayGame::instance()->ShowSelectUI(false);
}

void UI_PopupOption::OnDataLoad() {
    if (IsOpen()) GooglePlayGame::instance()->ShowSelectUI(true);
}

void UI_PopupOption::OnLogout() {
    if (!IsOpen()) return;
    GooglePlayGame::instance()->LogoutGPGS();
    ShowAccount(false);
}

void UI_PopupOption::OnRestoreBackup() {
    // The button's face is refreshed only by ShowAccount(), so it may outlast the last backup;
    // with none left, no question is asked.
    if (!IsOpen() || SaveBackup::LoadBackups().empty()) return;
    UIManager::instance()->OpenCheckShowAds(WordCode::CloudLoadQuestion, [](int answer) {
        if (answer != 1) return;
        // Listed again after the answer, since the backups may have changed while the question
        // stood. An empty list gives nullopt without touching back(), and ends in the same alert
        // as a file that could not be read.
        const std::vector<std::string> loads = SaveBackup::LoadBackups();
        const std::optional<std::string> text = loads.empty() ? std::nullopt : SaveBackup::ReadFile(loads.back());
        if (!text) {
            UIManager::instance()->ShowAlert(std::string(GooglePlayGame::kFailedAlert));
            return;
        }
        // The progress of now is kept too, as a backup the next undo passes over (so that undo
        // walks one load further back each time), and the one restored goes.
        if (!GooglePlayGame::instance()->ApplyGameData(*text, SaveBackup::Kind::Rolling)) return;
        // DropNewest() is not told which backup to remove, so the list is read once more and the
        // drop happens only if the restored one is still the newest. Otherwise a different backup
        // would be lost.
        const std::vector<std::string> after = SaveBackup::LoadBackups();
        if (!after.empty() && after.back() == loads.back()) SaveBackup::DropNewest();
    });
}

void UI_PopupOption::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}

void UI_PopupExit::OnExit() {
    if (!IsOpen()) return;
    // The quit hooks save what leaving saves (the play time among it), as for every other way out.
    engine::App::RequestQuit();
}

void UI_PopupExit::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}

// Starts a fresh offer with a new number, an open choice and a full countdown. The previous
// countdown is stopped first, or it would run on and close the new offer early.
void UI_PopupThief::SetReward(int value) {
    reward = value;
    if (RewardAmount) RewardAmount->text = NumberFormat::Format(value);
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
    // Copied now, because a later SetReward() overwrites both members while the video plays. If
    // offer 3 is answered when offer 4 is showing, the popup stays open, yet the diamonds of offer
    // 3 are still paid.
    const int offered = reward, asked = offer;
    engine::Handle<UI_PopupThief> self(this);
    ResManager::instance()->UseRes(ResManager::kVideo, 0, [self, offered, asked](int r) {
        if (UI_PopupThief* popup = self.get(); popup && popup->offer == asked) popup->OnClose();
        engine::EventSystem::current()->SetSelectedGameObject(nullptr);
        if (r != 1) return;
        ResManager::instance()->AddRes(ResManager::kDiamond, offered, {"video reward thief", std::to_string(asked)});
        UIManager::instance()->ShowAdsRewardUI(ResManager::kDiamond, offered);
    });
}

void UI_PopupThief::OnGiveup() {
    if (flag || !IsOpen()) return;
    // The choice is marked as made before closing, so a later tap on the video is refused until
    // SetReward() clears the flag.
    flag = true;
    OnClose();
}

void UI_PopupThief::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}

engine::Routine UI_PopupThief::CloseWait() { return CountDownThenClose(Timer, kCloseWaitSeconds); }

// The label names what a tap will do, not the present state: signed in reads "logout".
void UI_PopupCheat::OnEnable() {
    if (LoginState) LoginState->text = GooglePlayGame::instance()->bLogin() ? "logout" : "login";
}

namespace {
void Ok() { UIManager::instance()->ShowAlert(std::string("ok")); }
}  // namespace

void UI_PopupCheat::AddGold() {
    if (!IsOpen()) return;
    ResManager::instance()->AddRes(ResManager::kGold, 10000, {"cheat", {}});
    Ok();
}

void UI_PopupCheat::AddDia() {
    if (!IsOpen()) return;
    ResManager::instance()->AddRes(ResManager::kDiamond, 10000, {"cheat", {}});
    Ok();
}

void UI_PopupCheat::CheatNinjaMax() {
    if (!IsOpen()) return;
    GameManager::instance()->CheatNinjaMaxCount();
    Ok();
}

void UI_PopupCheat::CheatSeed() {
    if (!IsOpen()) return;
    GameManager::instance()->CheatNinjaSeed();
    Ok();
}

void UI_PopupCheat::ResetData() {
    if (!IsOpen()) return;
    GameConfig::instance()->Reset();
    Ok();
}

void UI_PopupCheat::OnLogin() {
    if (!IsOpen()) return;
    GooglePlayGame* service = GooglePlayGame::instance();
    if (service->bLogin()) {
        service->LogoutGPGS();
        if (LoginState) LoginState->text = "login";
        return;
    }
    engine::Handle<UI_PopupCheat> self(this);
    service->LoginGPGS([self](bool ok) {
        if (UI_PopupCheat* p = self.get(); p && p->LoginState) p->LoginState->text = ok ? "logout" : "login";
    });
}

void CheatEntry::Start() {
    // Start() runs once, so developerEntry has to be set before then; setting it later shows
    // nothing by itself.
    if (UI_PopupCheat::developerEntry && UIManager::instance()->Cheat) UIManager::instance()->Cheat->SetActive(true);
}

void UI_PopupCheat::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}
