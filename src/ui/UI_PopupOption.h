// The option, exit, thief-reward and cheat popups.
#pragma once

#include "engine/core/Routine.h"
#include "engine/widgets/UIDropdown.h"
#include "engine/widgets/UIText.h"
#include "ui/UI_Popup.h"

// Settings: field rotation, sound, language and the game-service account (sign in, cloud save,
// cloud load, sign out), and the undo of the last cloud load from its local backup.
class UI_PopupOption : public UI_Popup {
public:
    engine::Handle<engine::GameObject> RotateLeft;
    engine::Handle<engine::GameObject> RotateRight;
    engine::Handle<engine::GameObject> SoundOn;
    engine::Handle<engine::GameObject> SoundOff;
    engine::Handle<engine::Dropdown> SelectLanguage;  // entry index = language index
    engine::Handle<engine::GameObject> GooglePlayLogin;
    engine::Handle<engine::GameObject> GooglePlayActive;
    engine::Handle<engine::GameObject> DataSave;
    engine::Handle<engine::GameObject> DataLoad;
    engine::Handle<engine::GameObject> Logout;
    engine::Handle<engine::Text> ProfileName;          // the signed-in player's name
    engine::Handle<engine::GameObject> RestoreBackup;  // shown while a backup exists

    void Init() override {}
    // After the popup is shown: every face from the saved settings and the sign-in state.
    void Open();
    void OnRotate();
    void OnSoundEnable();
    // The drop-down's value changed: saved, and every localized label rewritten at once.
    void OnSelectLanguage();
    void OnLogin();
    void OnDataSave();
    void OnDataLoad();
    void OnLogout();
    // Asks, then puts back the progress of before the last cloud load.
    void OnRestoreBackup();
    void OnClose() override;

private:
    // The account area's faces for a sign-in state.
    void ShowAccount(bool signedIn);
};

// Whether to leave the game.
class UI_PopupExit : public UI_Popup {
public:
    void Init() override {}
    // Leaves the game at once.
    void OnExit();
    // Stays: the popup closes and play resumes.
    void OnClose() override;
};

// A caught thief's diamonds, paid only after a rewarded video; gives up by itself after 5 s.
class UI_PopupThief : public UI_Popup {
public:
    static constexpr int kCloseWaitSeconds = 5;

    engine::Handle<engine::Text> Timer;
    engine::Handle<engine::Text> RewardAmount;
    int reward = 0;
    bool flag = false;  // the player has chosen (video or give up)

    void Init() override {}
    // Offers `value` diamonds and starts the countdown.
    void SetReward(int value);
    // Watches the video; the diamonds come when it paid.
    void OnReward();
    void OnGiveup();
    void OnClose() override;
    // 5, 4, ... 0 a second apart, then the offer is forfeited.
    engine::Routine CloseWait();

private:
    engine::RoutineHandle closeWaitRoutine;
    int offer = 0;  // counts SetReward calls: a late video answer closes only its own offer
};

// Developer commands; its entry (UIManager::Cheat) shows only with the developer flag.
class UI_PopupCheat : public UI_Popup {
public:
    engine::Handle<engine::Text> LoginState;

    // The --cheats flag: the entry is shown once the HUD is up.
    static inline bool developerEntry = false;

    void Init() override {}
    // Each showing: the sign-in toggle's label from the sign-in state.
    void OnEnable() override;
    void AddGold();
    void AddDia();
    void CheatNinjaMax();
    void CheatSeed();
    void ResetData();
    void OnLogin();
    void OnClose() override;
};

// Sits on an always-shown object of the HUD: on the first frame it shows the cheat entry when
// the developer flag is set (the HUD hides the entry when it is created).
class CheatEntry : public engine::Component {
public:
    void Start() override;
};
