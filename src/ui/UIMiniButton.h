// The small HUD button of the four skills and of the achievement and book menus: a number (the
// skill level), a time (the duration, or the seconds left while the skill runs), a stroke while the
// skill runs, and after it a cool-down during which presses only click and a dial empties.
//
// The cool-down runs on the game clock, which goes on while the game is paused, so a cool-down also
// elapses behind a popup. Every widget reference may be absent on a given button.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UIText.h"
#include "skills/SkillButtonView.h"

class UIMiniButton : public SkillButtonView {
public:
    // ---- scene objects (set by the scene builder) ----
    engine::Handle<engine::Text> Timer;
    engine::Handle<engine::Text> Count;
    engine::Handle<engine::Text> WaitTimer;         // hidden at creation, not used otherwise
    engine::Handle<engine::Image> WaitTimerSlider;  // filled part: the share of the cool-down still to run
    engine::Handle<engine::GameObject> ActiveStroke;

    std::function<void()> callback;
    int coolTime = 0;    // seconds; kept once set
    bool enable = true;  // presses reach the callback only while true

    // Creation: empty time, count "0", dial empty, ready.
    void Awake() override;

    // What a press does (the HUD sets it when it resets).
    void SetCallback(std::function<void()> cb);
    void SetCount(int count) override;
    // The time in decimal; 0 with a cool-down set hides it and starts the cool-down.
    void SetTime(int time) override;
    void SetCoolTime(int time) override;
    void SetActiveStroke(bool active) override;
    // Bound to the button's press: the click once the game has started, then the callback if ready.
    void OnClick();
    // Starts the cool-down (a new one replaces one under way).
    void StartCoolTime();
    // Seconds of cool-down still to run; 0 when ready.
    float RemainingCoolTime() const { return coolRoutine ? remainingCool : 0.0f; }
    bool IsCooling() const { return static_cast<bool>(coolRoutine); }

private:
    engine::Routine CoolTimeRoutine();
    engine::RoutineHandle coolRoutine;
    float remainingCool = 0;
};
