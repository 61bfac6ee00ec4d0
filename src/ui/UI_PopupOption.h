// The option, exit, thief-reward and cheat popups.
#pragma once

#include "engine/Routine.h"
#include "engine/UIText.h"
#include "ui/UI_Popup.h"

// Settings: field rotation, sound, language and the game-service account (controls come later).
class UI_PopupOption : public UI_Popup {
public:
    engine::Handle<engine::GameObject> RotateLeft;
    engine::Handle<engine::GameObject> RotateRight;
    engine::Handle<engine::GameObject> SoundOn;
    engine::Handle<engine::GameObject> SoundOff;

    void Init() override {}
    // After the popup is shown: every face from the saved settings.
    void Open();
    void OnClose() override;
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

// Developer commands (filled later); never reachable by players.
class UI_PopupCheat : public UI_Popup {
public:
    engine::Handle<engine::Text> LoginState;

    void Init() override {}
    void OnClose() override;
};
