// What the skills drive on a skill's button: its time, its level, its cool-down and its stroke.
// The HUD's button (ui/UIMiniButton) is one; skills hold it by handle and never see the HUD.
#pragma once

#include "engine/core/GameObject.h"

class SkillButtonView : public engine::Component {
public:
    // The skill's level.
    virtual void SetCount(int count) = 0;
    // The time in decimal; 0 with a cool-down set hides it and starts the cool-down.
    virtual void SetTime(int time) = 0;
    // Seconds of cool-down after the next run.
    virtual void SetCoolTime(int time) = 0;
    // The stroke a running skill shows.
    virtual void SetActiveStroke(bool active) = 0;
};
