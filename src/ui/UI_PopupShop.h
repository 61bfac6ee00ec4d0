// The shop popup, the yes/no confirmation popup and the notice of what a rewarded video paid.
#pragma once

#include <functional>

#include "engine/core/Routine.h"
#include "engine/widgets/UIText.h"
#include "ui/UI_Popup.h"

// The shop (its rows come with the shop list).
class UI_ScrollShop;

class UI_PopupShop : public UI_Popup {
public:
    engine::Handle<UI_ScrollShop> ScrollContents;

    // Builds the list once.
    void Init() override;
    // Shown: every row refreshes (names, running cool-downs).
    void OnEnable() override;
    void OnClose() override;
    // Every row's name and "Buy".
    void Relabel() override;
};

// A yes/no question, usually whether to watch a video. The callback hears 1 (yes) or 0 (no)
// exactly once per question.
class UI_PopupCheckShowAds : public UI_Popup {
public:
    // Seconds the boss-time question waits before it answers no by itself.
    static constexpr int kCloseWaitSeconds = 5;

    engine::Handle<engine::Text> Ok;        // confirm label
    engine::Handle<engine::Text> desc;      // the question
    engine::Handle<engine::GameObject> TimerObj;
    engine::Handle<engine::Text> Timer;
    std::function<void(int)> callback;

    // The question of word localCode and who hears the answer; word 37 answers no after 5 s.
    void SetCallback(int localCode, std::function<void(int)> answer);
    // The confirm control: closes, then answers 1.
    void OnOk();
    // The decline control and the back key: closes, then answers 0.
    void OnClose() override;
    // 5, 4, ... 0 a second apart, then no.
    engine::Routine CloseWait();

private:
    // Closes and hands the answer over, once.
    void Answer(int result);
    engine::RoutineHandle closeWaitRoutine;
};

// The reward notice: an icon and the amount for 1.5 s.
class AdsRewardAlram : public engine::Component {
public:
    engine::Handle<engine::GameObject> IconGold;
    engine::Handle<engine::GameObject> IconDia;
    engine::Handle<engine::Text> rewardAmount;

    // resType 2 gold, 1 diamonds (any other: no icon).
    void Show(int resType, int res);
    engine::Routine HideAfter(float seconds);
};
