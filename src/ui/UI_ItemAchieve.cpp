#include "ui/UI_ItemAchieve.h"

#include <string>

#include "engine/render/Sprite.h"
#include "engine/core/Time.h"
#include "presentation/NumberFormat.h"
#include "presentation/SoundManager.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "data/WordCodes.h"
#include "ui/UIManager.h"
#include "ui/UI_ListRows.h"
#include "ui/UI_ScrollAchieve.h"

void UI_ItemAchieve::SetInfo(UI_ScrollAchieve* scroll, const AchieveData* data, bool complete) {
    parent = scroll;
    AhieveInfo = data;
    completed = complete;
    if (icon && AhieveInfo)
        icon->sprite = engine::Sprite::Load("art/ui/achieve_" + std::to_string(static_cast<int>(AhieveInfo->Type)) + ".svg");
    // A kind already finished when the list is built has shown no goal yet: its row reads as the
    // trophy of its last record.
    if (completed && AhieveInfo && desc) desc->text = ui_list::InLanguage(AhieveInfo->Name);
    SetItemInfo();
}

void UI_ItemAchieve::RefreshItem() {
    if (!AhieveInfo) return;
    bool complete = false;
    const AchieveData* record = UI_ScrollAchieve::CurrentRecord(AhieveInfo->Type, complete);
    // A kind the catalogue no longer has keeps the row as it is.
    if (!record) return;
    AhieveInfo = record;
    // Both ways: a cloud load can lower a finished kind's level again.
    completed = complete;
    SetItemInfo();
}

void UI_ItemAchieve::RefreshItem(const AchieveData* data, bool complete) {
    AhieveInfo = data;
    completed = complete;
    SetItemInfo();
}

void UI_ItemAchieve::SetItemInfo() {
    achieved = false;
    if (!AhieveInfo) return;
    if (!completed) {
        const int progress = GameConfig::instance()->GetAchieveItemRecord(static_cast<int>(AhieveInfo->Type));
        achieved = progress >= AhieveInfo->Amount;
        std::string text = ui_list::InLanguage(AhieveInfo->Name);
        text += "\n";
        if (achieved) {
            text += "   ";
            text += NumberFormat::Format(progress);
        } else {
            text += "   <color=#ff0000>";
            text += NumberFormat::Format(progress);
            text += "</color>";
        }
        text += "/";
        text += NumberFormat::Format(AhieveInfo->Amount);
        if (desc) desc->text = text;
    }
    if (itemCost) itemCost->text = NumberFormat::Format(AhieveInfo->RewardAmount);
    if (itemCostdia) itemCostdia->SetActive(AhieveInfo->RewardType == ResManager::kDiamond);
    if (itemCostgold) itemCostgold->SetActive(AhieveInfo->RewardType == ResManager::kGold);
    if (button) button->SetActive(achieved);
    if (completedMark) completedMark->SetActive(completed);
}

void UI_ItemAchieve::OnReward() {
    // Only while the claim button is shown, and once a frame: the next goal may already be met,
    // which leaves the button up under a second tap of the same press.
    if (!achieved || completed || !AhieveInfo || !ui_list::RowMayAct(this)) return;
    if (claimFrame == engine::Time::frameCount()) return;
    claimFrame = engine::Time::frameCount();
    const AchieveData& record = *AhieveInfo;
    SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::newarrive);
    ResManager::instance()->AddRes(record.RewardType, record.RewardAmount, {"achievement claim", std::to_string(static_cast<int>(record.Type)) + ":" + std::to_string(record.Level)});
    ui_list::PlayEffectOver(record.RewardType == ResManager::kDiamond ? EffectManager::EffectType::effect_Dia
                                                                       : EffectManager::EffectType::effect_Gold,
                            gameObject());
    UIManager::instance()->ShowAlert(WordCode::RewardClaimed);
    GameConfig::instance()->SaveAchieveLevel(static_cast<int>(record.Type), record.Level + 1);
    ui_list::ClearSelected();
    auto show = [this](const AchieveData* next, bool complete) { RefreshItem(next, complete); };
    if (UI_ScrollAchieve* scroll = parent.get())
        scroll->OnReward(record, show);
    else
        RefreshItem();
}
