/*
 * Drives a HUD button through its running time and the cool-down that follows. SetTime writes the
 * time left; when it reaches 0 with a cool-down set, it starts a routine that blocks the callback,
 * empties the dial by the game clock and then makes the button ready again. SetCoolTime therefore
 * has to come before the SetTime(0) that ends the run. The routine handle doubles as the cooling
 * state.
 */
#include "ui/UIMiniButton.h"

#include <string>

#include "presentation/SoundManager.h"
#include "skills/SkillField.h"

namespace {
// The dial moves once a frame at the game's fixed step.
constexpr float kCoolStep = 0.0166666f;
}  // namespace

void UIMiniButton::Awake() {
    if (Timer) Timer->text.clear();
    SetCount(0);
    if (WaitTimer) WaitTimer->gameObject()->SetActive(false);
    if (WaitTimerSlider) WaitTimerSlider->fillAmount = 0;
    enable = true;
}

void UIMiniButton::SetCallback(std::function<void()> cb) { callback = std::move(cb); }

void UIMiniButton::SetCount(int count) {
    if (Count) Count->text = std::to_string(count);
}

void UIMiniButton::SetTime(int time) {
    if (Timer) Timer->text = std::to_string(time);
    // With coolTime 0 the label simply shows "0" and the button stays ready.
    if (time == 0 && coolTime > 0) {
        if (Timer) Timer->text.clear();
        StartCoolTime();
    }
}

void UIMiniButton::SetCoolTime(int time) { coolTime = time; }

void UIMiniButton::SetActiveStroke(bool active) {
    if (ActiveStroke) ActiveStroke->SetActive(active);
}

void UIMiniButton::OnClick() {
    // Before play starts the HUD is only a picture: not even the click.
    if (!SkillField::Current()->IsGameStarted()) return;
    SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::button_click);
    if (enable && callback) callback();
}

void UIMiniButton::StartCoolTime() {
    // Two routines would both subtract from remainingCool and run it down too fast.
    if (coolRoutine) StopRoutine(coolRoutine);
    coolRoutine = StartRoutine(CoolTimeRoutine());
}

engine::Routine UIMiniButton::CoolTimeRoutine() {
    if (Timer) Timer->gameObject()->SetActive(false);
    enable = false;
    float last = SkillField::Current()->GetGameTime();
    remainingCool = static_cast<float>(coolTime);
    for (;;) {
        co_await engine::WaitSeconds(kCoolStep);
        const float now = SkillField::Current()->GetGameTime();
        // Subtracts the time that really passed, so a late wake-up does not stretch the cool-down.
        // With coolTime 10 and 4 seconds gone, 6 remain and the dial stands at 0.6.
        remainingCool -= now - last;
        last = now;
        if (WaitTimerSlider && coolTime > 0) WaitTimerSlider->fillAmount = remainingCool / static_cast<float>(coolTime);
        if (remainingCool <= 0) {
            if (Timer) Timer->gameObject()->SetActive(true);
            if (WaitTimerSlider) WaitTimerSlider->fillAmount = 0;
            remainingCool = 0;
            enable = true;
            // Clearing the handle is what makes IsCooling() false.
            coolRoutine.Reset();
            co_return;
        }
    }
}
