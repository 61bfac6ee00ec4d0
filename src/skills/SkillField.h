// What the skills ask of the field: whether play runs, the pause, the game clock, and the switch
// of a skill's effect. The game controller (GameManager) is the field; skills reach it only
// through this.
#pragma once

class SkillField {
public:
    virtual ~SkillField() = default;

    // The field of the scene now (found or made as the controller's instance is), or none before
    // a controller was ever bound.
    static SkillField* Current();
    // How Current finds the field.
    static void Bind(SkillField* (*resolver)());

    virtual bool IsGameStarted() const = 0;
    virtual bool IsPause() const = 0;
    // The game clock in seconds (stops while paused).
    virtual float GetGameTime() const = 0;
    // Skill `skillType` takes effect (enable) or ends.
    virtual void SkillUse(int skillType, bool enable) = 0;
};
