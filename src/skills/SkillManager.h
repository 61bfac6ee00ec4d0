// The four timed skills (Rage 1, Acc 2, Focus 3, SeedBoost 4): their levels, which are the saved
// levels of their upgrade kinds, the running flags and the countdowns.
//
// A skill is paid per use (gold, diamonds or a rewarded video, after a question), runs for the
// truncated Value of its upgrade row on the unpaused game clock, and its button then cools down.
// What a running skill does to the battle is GameManager::SkillUse's and the ninjas'.
//
// Bad data never charges: a skill without a row for its level, without an upgrade row for its
// duration, or priced in a type other than 1, 2 or 11 does nothing and says so in the log.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "core/Singleton.h"
#include "data/GameData.h"
#include "engine/core/Routine.h"

class SkillButtonView;

class SkillManager : public ComponentSingleton<SkillManager> {
public:
    // The countdown resumes this often.
    static constexpr float kSkillStep = 0.0166666f;

    int RageLevel = 1;
    int AccLevel = 1;
    int FocusLevel = 1;
    int SeedBoostLevel = 1;
    bool RageEnable = false;
    bool AccEnable = false;
    bool FocusEnable = false;
    bool SeedBoostEnable = false;
    std::vector<engine::RoutineHandle> skillRoutineList;
    // Skill 1..4 (index skillType - 1) is being paid for: from the press until the payment's
    // answer (a question and a video may lie between), a second press does nothing.
    std::array<bool, 4> paying{};

    bool IsRage() const { return RageEnable; }
    bool IsAcc() const { return AccEnable; }
    bool IsFocus() const { return FocusEnable; }
    bool IsSeedBoost() const { return SeedBoostEnable; }
    bool IsPaying(int skillType) const { return skillType >= 1 && skillType <= 4 && paying[skillType - 1]; }

    // Creation: registers (a second copy goes at once).
    void Awake() override;

    // Stops every countdown, takes the saved levels, shows each button's duration and level, all idle.
    void Init() override;
    // A bought level of skill 1..4: its button shows the new duration (once it is idle) and level.
    void UpgradeSkill(int skillType, int level);
    // A skill button's press: asks first for a video price, then pays; a running skill, or one
    // being paid for, is left alone.
    void UseSkill(int skillType, SkillButtonView* ui);
    // Pays the price of `info`; a paid use starts the skill, a failed one shows alert 22.
    void StartUseSkill(int skillType, SkillButtonView* ui, const SkillData& info);
    // The skill's effects, its achievement record, the stroke and the countdown.
    void StartSkill(int skillType, AchieveDef type, int skillTime, SkillButtonView* ui);
    // Counts skillTime down on the unpaused game clock; UpdateSecond gets each new whole second
    // left, and the routine ends once it has had 0.
    engine::Routine RunSkill(float skillTime, std::function<void(int)> UpdateSecond);

    // Level and running flag of skill 1..4 (none for other numbers).
    int* LevelOf(int skillType);
    bool* EnableOf(int skillType);
    // The whole seconds skill 1..4 lasts at its current level; 0 without an upgrade row.
    int Duration(int skillType) const;
    // The HUD button of skill 1..4, or none.
    static SkillButtonView* ButtonOf(int skillType);
    // The upgrade kind whose level is the skill's.
    static UpgradeDef UpgradeKindOf(SkillDef skill);
    // The achievement kind a use of the skill counts towards (0, none, for SeedBoost).
    static AchieveDef AchieveKindOf(SkillDef skill);

private:
    // The button's duration and level, or a log line when the upgrade row is missing.
    void ShowOnButton(int skillType);
};
