// One row of the achievement list: the goal of its kind's current level, the progress towards it,
// the reward, and the claim button while the goal is reached. The kind's last level is only ever
// shown as the completed trophy: it is never claimable.
#pragma once

#include <cstdint>

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UIText.h"

class UI_ScrollAchieve;

class UI_ItemAchieve : public engine::Component {
public:
    engine::Handle<engine::Text> desc;                // goal name and progress
    engine::Handle<engine::GameObject> button;        // claim button
    engine::Handle<engine::Text> itemCost;            // reward amount
    engine::Handle<engine::GameObject> itemCostgold;  // reward icons
    engine::Handle<engine::GameObject> itemCostdia;
    engine::Handle<engine::GameObject> completedMark; // the trophy look of a finished kind
    engine::Handle<engine::Image> icon;               // the kind's picture, "art/ui/achieve_<kind>.svg"
    engine::Handle<UI_ScrollAchieve> parent;
    const AchieveData* AhieveInfo = nullptr;  // the record shown (owned by the catalogue)
    bool completed = false;                   // the kind reached its last level

    // The progress has reached the goal of the shown record.
    bool IsAchieved() const { return achieved; }

    // Stores the list, the record and the completed state, then fills the row.
    void SetInfo(UI_ScrollAchieve* scroll, const AchieveData* data, bool complete);
    // Re-reads the kind's saved level: record, completed state (both ways) and the row's texts.
    void RefreshItem();
    // Shows this record in this state.
    void RefreshItem(const AchieveData* data, bool complete);
    // Fills the texts, icons and the claim button from the record and the saved progress.
    void SetItemInfo();
    // The claim button: pays the reward, raises the kind one level and shows the next goal.
    void OnReward();

private:
    bool achieved = false;
    int64_t claimFrame = -1;  // a second tap in the frame of a claim pays nothing
};
