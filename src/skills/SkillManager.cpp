/*
 * Takes a skill from press to cool-down: UseSkill checks the table rows and the price,
 * StartUseSkill pays, StartSkill switches the effect on, and RunSkill counts down until its last
 * tick switches it off. The paying flag covers the wait for an answer and the running flag covers
 * the countdown, so together they refuse a second press. The skill number picks the level, the
 * flag and both table kinds, and minus one it indexes paying. Init loads the saved levels.
 */
#include "skills/SkillManager.h"

#include <string>

#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "skills/AchieveManager.h"
#include "skills/SkillField.h"
#include "skills/SkillView.h"
#include "skills/SkillButtonView.h"

namespace {

std::string SkillName(int skillType) { return "Skill " + std::to_string(skillType); }

// Skill numbers come from the code (the buttons, the upgrade list), never from data: another
// number is a programmer error.
bool IsSkill(int skillType) {
    // The assertion's result is returned, so callers can back out on a bad number.
    return SR_ASSERT(skillType >= 1 && skillType <= 4, SkillName(skillType) + " is no skill (1 to 4)");
}

// Only these three price types can ever be paid; anything else would wait for a payment forever.
bool PayablePriceType(int type) {
    return type == ResManager::kDiamond || type == ResManager::kGold || type == ResManager::kVideo;
}

}  // namespace

void SkillManager::Awake() { RegisterSelf(); }

UpgradeDef SkillManager::UpgradeKindOf(SkillDef skill) {
    switch (skill) {
        case SkillDef::Rage: return UpgradeDef::NinjaRageUpgrade;
        case SkillDef::Acc: return UpgradeDef::NinjaAccUpgrade;
        case SkillDef::Focus: return UpgradeDef::NinjaFocusUpgrade;
        case SkillDef::SeedBoost: break;
    }
    // SeedBoost arrives here, but so would a number outside the enum, so callers check the number
    // first.
    return UpgradeDef::SeedBoostUpgrade;
}

AchieveDef SkillManager::AchieveKindOf(SkillDef skill) {
    switch (skill) {
        case SkillDef::Rage: return AchieveDef::RageUse;
        case SkillDef::Acc: return AchieveDef::AccUse;
        case SkillDef::Focus: return AchieveDef::FocusUse;
        case SkillDef::SeedBoost: break;
    }
    // StartSkill tests for this 0 and then reports no achievement.
    return AchieveDef{0};
}

int* SkillManager::LevelOf(int skillType) {
    switch (skillType) {
        case 1: return &RageLevel;
        case 2: return &AccLevel;
        case 3: return &FocusLevel;
        case 4: return &SeedBoostLevel;
        // Called only for its assertion; the caller gets null.
        default: (void)IsSkill(skillType); return nullptr;
    }
}

bool* SkillManager::EnableOf(int skillType) {
    switch (skillType) {
        case 1: return &RageEnable;
        case 2: return &AccEnable;
        case 3: return &FocusEnable;
        case 4: return &SeedBoostEnable;
        default: (void)IsSkill(skillType); return nullptr;
    }
}

SkillButtonView* SkillManager::ButtonOf(int skillType) {
    // The skill number is checked here, so the view is only ever asked for one of the four.
    if (!IsSkill(skillType)) return nullptr;
    return SkillView::Current()->SkillButton(skillType);
}

int SkillManager::Duration(int skillType) const {
    if (!IsSkill(skillType)) return 0;
    // LevelOf is not const because it hands out a writable pointer; here the level is only read.
    const int level = *const_cast<SkillManager*>(this)->LevelOf(skillType);
    const UpgradeData* row =
        DataManager::instance()->GetUpgradeItem(UpgradeKindOf(static_cast<SkillDef>(skillType)), level);
    // The fraction is cut off: a Value of 7.9 lasts 7. A missing row gives 0, so callers that must
    // tell the two apart look the row up themselves.
    return row ? static_cast<int>(row->Value) : 0;
}

void SkillManager::ShowOnButton(int skillType) {
    const int level = *LevelOf(skillType);
    const UpgradeDef kind = UpgradeKindOf(static_cast<SkillDef>(skillType));
    // Duration would give 0 for a missing row, and SetTime(0) can start a cool-down on the button,
    // so the row is checked before the button is touched.
    if (!DataManager::instance()->GetUpgradeItem(kind, level)) {
        engine::Log::Error(SkillName(skillType) + ": Table_Upgrade.csv has no row of kind " +
                           std::to_string(static_cast<int>(kind)) + " for level " + std::to_string(level) +
                           "; its button keeps what it showed");
        return;
    }
    if (SkillButtonView* button = ButtonOf(skillType)) {
        button->SetTime(Duration(skillType));
        button->SetCount(level);
    }
}

void SkillManager::Init() {
    // Old countdowns must stop before the flags are reset, or one of them could later end a skill
    // started after this setup.
    for (auto& handle : skillRoutineList)
        if (handle) StopRoutine(handle);
    skillRoutineList.clear();
    GameConfig* config = GameConfig::instance();
    for (int skill = 1; skill <= 4; ++skill)
        *LevelOf(skill) = config->GetUpgradeItemLevel(static_cast<int>(UpgradeKindOf(static_cast<SkillDef>(skill))));
    for (int skill = 1; skill <= 4; ++skill) ShowOnButton(skill);
    // The scene is being set up anew: the controller is not told.
    RageEnable = AccEnable = FocusEnable = SeedBoostEnable = false;
    paying.fill(false);
}

void SkillManager::UpgradeSkill(int skillType, int level) {
    if (!IsSkill(skillType)) return;
    *LevelOf(skillType) = level;
    // A running countdown keeps its seconds on the button; the new duration shows when it ends.
    if (*EnableOf(skillType)) {
        if (SkillButtonView* button = ButtonOf(skillType)) button->SetCount(level);
        return;
    }
    ShowOnButton(skillType);
}

void SkillManager::UseSkill(int skillType, SkillButtonView* ui) {
    if (!IsSkill(skillType)) return;
    // A running skill is neither charged nor restarted; one being paid for is not paid twice.
    if (*EnableOf(skillType) || IsPaying(skillType)) return;
    const int level = *LevelOf(skillType);
    const SkillData* info = DataManager::instance()->GetSkillInfo(static_cast<SkillDef>(skillType), level);
    if (!info) {
        engine::Log::Error(SkillName(skillType) + ": Table_Skill.csv has no row for level " + std::to_string(level) +
                           "; add one, the button does nothing until then");
        return;
    }
    const UpgradeDef kind = UpgradeKindOf(static_cast<SkillDef>(skillType));
    // Checked before paying, because Duration would answer 0 for the missing row only after the
    // price was taken.
    if (!DataManager::instance()->GetUpgradeItem(kind, level)) {
        engine::Log::Error(SkillName(skillType) + ": Table_Upgrade.csv has no row of kind " +
                           std::to_string(static_cast<int>(kind)) + " for level " + std::to_string(level) +
                           " to give its duration; nothing is charged");
        return;
    }
    if (!PayablePriceType(info->Pricetype)) {
        engine::Log::Error(SkillName(skillType) + " level " + std::to_string(level) + ": price type " +
                           std::to_string(info->Pricetype) +
                           " in Table_Skill.csv is none of 1 (diamonds), 2 (gold), 11 (video); nothing is charged");
        return;
    }
    // The button may be destroyed while the question is open; the handle then yields null instead
    // of a dangling pointer.
    engine::Handle<SkillButtonView> button(ui);
    if (info->Pricetype == ResManager::kVideo) {
        // Copied because the answer comes later, so the use is charged at the row that was valid
        // at the press.
        const SkillData price = *info;
        // Set before the question opens, so that even an immediate answer finds it set and clears
        // it last.
        paying[skillType - 1] = true;
        SkillView::Current()->OpenCheckShowAds(WordCode::SkillVideoQuestion, [this, skillType, button, price](int answer) {
            // Cleared for either answer: after a no the next press asks again, and after a yes
            // StartUseSkill sets it again for the payment itself.
            paying[skillType - 1] = false;
            if (answer == 1) StartUseSkill(skillType, button.get(), price);
        });
        return;
    }
    // Gold and diamonds are paid without a question.
    StartUseSkill(skillType, ui, *info);
}

void SkillManager::StartUseSkill(int skillType, SkillButtonView* ui, const SkillData& info) {
    if (!IsSkill(skillType)) return;
    engine::Handle<SkillButtonView> button(ui);
    engine::Handle<SkillManager> self(this);
    // Taken out of info now, since the reference need not outlive this call and the payment may
    // answer later.
    const int coolTime = info.CoolTime;
    paying[skillType - 1] = true;
    ResManager::instance()->UseRes(info.Pricetype, info.Price, [self, skillType, button, coolTime](int r) {
        SkillManager* skills = self.get();
        if (!skills) return;
        skills->paying[skillType - 1] = false;
        // Anything but 1 is a failure. The paying flag is already down, so the player can press
        // again.
        if (r != 1) {
            SkillView::Current()->ShowAlert(WordCode::PaymentFailed);
            return;
        }
        // Read after the payment, so a level bought while it was pending counts for the duration,
        // though price and cool-down come from the row at the press.
        const int duration = skills->Duration(skillType);
        *skills->EnableOf(skillType) = true;
        // A row without a cool-down clears the last level's, which would otherwise linger.
        if (SkillButtonView* b = button.get()) b->SetCoolTime(coolTime > 0 ? coolTime : 0);
        // The cool-down has to be on the button before the countdown starts, because the final
        // SetTime(0) is what sets it going.
        skills->StartSkill(skillType, AchieveKindOf(static_cast<SkillDef>(skillType)), duration, button.get());
    }, {"skill price", {}});
}

void SkillManager::StartSkill(int skillType, AchieveDef type, int skillTime, SkillButtonView* ui) {
    if (!IsSkill(skillType)) return;
    SkillField::Current()->SkillUse(skillType, true);
    // The seed boost counts towards no record.
    if (type != AchieveDef{0}) AchieveManager::instance()->UpdateAchieveRecord(type, 0, 1);
    if (ui) ui->SetActiveStroke(true);
    // Handles that test false are dropped here, so the list does not grow with each use.
    std::erase_if(skillRoutineList, [](const engine::RoutineHandle& h) { return !h; });
    engine::Handle<SkillButtonView> button(ui);
    // RunSkill calls this for each new whole second. A positive time only updates the button; 0
    // also does the clean-up below, once, as the routine ends after it.
    skillRoutineList.push_back(StartRoutine(RunSkill(static_cast<float>(skillTime), [this, skillType, button](int time) {
        SkillButtonView* b = button.get();
        if (b) b->SetTime(time);
        if (time > 0) return;
        if (b) b->SetActiveStroke(false);
        *EnableOf(skillType) = false;
        // The duration of the level now: an upgrade bought while it ran shows at once.
        SkillView::Current()->SetSkillTime(skillType, Duration(skillType));
        // The flag is already down, so code run by this call reads the skill as idle.
        SkillField::Current()->SkillUse(skillType, false);
    })));
}

// With skillTime 3, the first step that moves the clock leaves just under 3 and reports 2. Then 1
// and 0 follow as the remainder drops below 2 and below 1, so the routine ends a little after 2
// seconds of game time.
engine::Routine SkillManager::RunSkill(float skillTime, std::function<void(int)> UpdateSecond) {
    SkillField* gm = SkillField::Current();
    float remaining = skillTime;
    float last = gm->GetGameTime();
    int shown = static_cast<int>(skillTime);
    for (;;) {
        co_await engine::WaitSeconds(kSkillStep);
        // Fetched again after each wait, so no field pointer is kept while the routine sleeps.
        gm = SkillField::Current();
        const float now = gm->GetGameTime();
        if (gm->IsPause()) {
            last = now;  // paused time does not count
            continue;
        }
        // Subtracts the clock's real advance, not kSkillStep, so a late frame of 0.05 seconds
        // counts in full.
        remaining -= now - last;
        last = now;
        // Truncated to whole seconds. After a long frame a value can be passed over, for example 3
        // followed by 1.
        const int s = static_cast<int>(remaining);
        // A duration under one second starts at 0: without the second test it would never end.
        if (s != shown || s <= 0) {
            shown = s;
            UpdateSecond(s);
            if (s <= 0) co_return;
        }
    }
}
