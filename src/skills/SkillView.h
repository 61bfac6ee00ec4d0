// What the skills show on the screen: the four skill buttons, the video question, the payment
// alert. The HUD (UIManager) is the view; skills reach the screen only through this.
#pragma once

#include <functional>

class SkillButtonView;

class SkillView {
public:
    virtual ~SkillView() = default;

    // The view of the scene now, or none before a HUD was ever bound.
    static SkillView* Current();
    // How Current finds the view (the scene's HUD, found or made as its instance is).
    static void Bind(SkillView* (*resolver)());

    // The button of skill 1..4 (1 Rage, 2 Acc, 3 Focus, 4 SeedBoost), or none.
    virtual SkillButtonView* SkillButton(int skillType) = 0;
    // The button of skill 1..4 shows `time`.
    virtual void SetSkillTime(int skillType, int time) = 0;
    // Yes/no question with message word `type`; callback gets 1 for yes, 0 for no, once.
    virtual void OpenCheckShowAds(int type, std::function<void(int)> callback) = 0;
    // The word in the player's language.
    virtual void ShowAlert(int wordCode) = 0;
};
