// The achievement popup on the real game scene: rows at the saved levels, the progress and its
// colour, the claim (once, paid, saved, next goal shown), the last level as a trophy that is never
// claimable, and rows that follow a cloud load back down.
#include <string>
#include <vector>

#include "data/WordCodes.h"
#include "skills/AchieveManager.h"
#include "ui/MenuTest.h"
#include "ui/UI_ItemAchieve.h"
#include "ui/UI_PopupAchieve.h"
#include "ui/UI_ScrollAchieve.h"

namespace {

class AchievePopupTest : public menu_test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        AchieveManager::ResetInstanceForTests();
    }
    UI_PopupAchieve* popup() { return ui()->PopupAchieve->GetComponent<UI_PopupAchieve>(); }
    UI_ItemAchieve* Row(int kind) {
        engine::GameObject* go = Find("PopupAchieve/Item_" + std::to_string(kind));
        return go ? go->GetComponent<UI_ItemAchieve>() : nullptr;
    }
    void Open() {
        ui()->OnAchieve();
        RunFrames(2);
    }
    std::string Name(AchieveDef kind, int level) {
        const AchieveData* d = DataManager::instance()->GetAchieveItem(kind, level);
        return d ? d->Name[static_cast<size_t>(GameManager::instance()->GetLaunguageType())] : "<no row>";
    }
    int Count(AchieveDef kind) { return DataManager::instance()->GetAchieveItemCount(kind); }
};

}  // namespace

TEST_F(AchievePopupTest, AFreshGameShowsEveryLevelOneGoalInRedWithoutAClaim) {
    StartPlaying();
    Open();
    // Focus uses have no rows (Focus is never started), so no row of theirs.
    const auto& rows = popup()->ScrollContents->itemList;
    EXPECT_EQ(rows.size(), 9u);
    for (const auto& item : rows) EXPECT_NE(item->AhieveInfo->Type, AchieveDef::FocusUse);
    for (int kind = 1; kind <= 10; ++kind) {
        SCOPED_TRACE(kind);
        const auto def = static_cast<AchieveDef>(kind);
        if (def == AchieveDef::FocusUse) continue;
        const AchieveData* first = DataManager::instance()->GetAchieveItem(def, 1);
        UI_ItemAchieve* row = Row(kind);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->AhieveInfo, first);
        EXPECT_EQ(Text("PopupAchieve/Item_" + std::to_string(kind) + "/desc"),
                  Name(def, 1) + "\n   <color=#ff0000>0</color>/" + std::to_string(first->Amount));
        EXPECT_FALSE(Active("PopupAchieve/Item_" + std::to_string(kind) + "/OnReward"));
        EXPECT_EQ(Active("PopupAchieve/Item_" + std::to_string(kind) + "/itemCostdia"), first->RewardType == 1);
        EXPECT_EQ(Active("PopupAchieve/Item_" + std::to_string(kind) + "/itemCostgold"), first->RewardType == 2);
        EXPECT_EQ(Text("PopupAchieve/Item_" + std::to_string(kind) + "/itemCost"), std::to_string(first->RewardAmount));
    }
    EXPECT_EQ(UI_PopupAchieve::GetEnableCount(), 0);
}

TEST_F(AchievePopupTest, AClaimPaysOnceSavesTheLevelAndShowsTheNextGoal) {
    StartPlaying();
    // 210 kills: levels 1 (50) and 2 (200) of kind 2 are both reached.
    config()->SaveAchieveRecord(2, 0, 210);
    SetWallet(0, 0);
    Open();
    EXPECT_EQ(Text("PopupAchieve/Item_2/desc"), Name(AchieveDef::EnemyKillAll, 1) + "\n   210/50");
    ASSERT_TRUE(Active("PopupAchieve/Item_2/OnReward"));
    EXPECT_EQ(UI_PopupAchieve::GetEnableCount(), 1);
    std::vector<int> badge;
    popup()->onEnableCount = [&](int n) { badge.push_back(n); };

    // Two presses in one frame: the next goal is also met, yet only the first is paid.
    Row(2)->OnReward();
    Row(2)->OnReward();
    EXPECT_EQ(ResManager::instance()->Diamond, 5);
    EXPECT_EQ(config()->GetAchieveItemLevel(2), 2);
    EXPECT_EQ(config()->GetAchieveItemRecord(8), 5) << "the reward feeds the diamonds-earned record";
    EXPECT_EQ(NextAlert(), Word(WordCode::RewardClaimed));
    EXPECT_EQ(Text("PopupAchieve/Item_2/desc"), Name(AchieveDef::EnemyKillAll, 2) + "\n   210/200");
    EXPECT_TRUE(Active("PopupAchieve/Item_2/OnReward")) << "the next goal is already reached";
    ASSERT_FALSE(badge.empty());
    EXPECT_EQ(badge.back(), 1);

    // A real tap in a later frame claims the second level.
    TapObject("PopupAchieve/Item_2/OnReward");
    EXPECT_EQ(ResManager::instance()->Diamond, 15);
    EXPECT_EQ(config()->GetAchieveItemLevel(2), 3);
    EXPECT_EQ(Text("PopupAchieve/Item_2/desc"), Name(AchieveDef::EnemyKillAll, 3) + "\n   <color=#ff0000>210</color>/500");
    EXPECT_FALSE(Active("PopupAchieve/Item_2/OnReward"));
    EXPECT_EQ(badge.back(), 1) << "kind 2 no longer counts; its 15 diamonds reached kind 8's first goal";
    EXPECT_EQ(config()->GetAchieveItemRecord(8), 15);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Achieve", ""), "2:3&");
}

TEST_F(AchievePopupTest, TheLastGoalPaysAndTheTrophyAfterItIsNeverClaimable) {
    // Rage at its last goal (the row before its trophy), haste finished before the list is built
    // (its row starts as a trophy), and diamonds earned finished too, so the reward of the claim
    // counts nowhere.
    engine::PlayerPrefs::SetString("Achieve", "5:7&6:8&8:9&");
    engine::PlayerPrefs::SetString("AchieveRecord", "5:100000&6:100000&");
    StartPlaying();
    const int c = Count(AchieveDef::RageUse);
    ASSERT_EQ(c, 8);
    ASSERT_EQ(Count(AchieveDef::AccUse), 8);
    ASSERT_EQ(Count(AchieveDef::GetDiamond), 9);
    EXPECT_EQ(UI_PopupAchieve::GetEnableCount(), 1) << "only the kind below its trophy counts";
    SetWallet(0, 0);
    Open();
    const AchieveData* goal = DataManager::instance()->GetAchieveItem(AchieveDef::RageUse, c - 1);
    EXPECT_EQ(Text("PopupAchieve/Item_5/desc"), Name(AchieveDef::RageUse, c - 1) + "\n   100000/" +
                                                    std::to_string(goal->Amount));
    const std::string before = Text("PopupAchieve/Item_5/desc");
    TapObject("PopupAchieve/Item_5/OnReward");
    EXPECT_EQ(ResManager::instance()->Diamond, goal->RewardAmount) << "the last real goal pays its reward";
    const AchieveData* last = DataManager::instance()->GetAchieveItem(AchieveDef::RageUse, c);
    UI_ItemAchieve* row = Row(5);
    EXPECT_TRUE(row->completed);
    EXPECT_FALSE(row->IsAchieved());
    EXPECT_EQ(config()->GetAchieveItemLevel(5), c);
    EXPECT_EQ(Text("PopupAchieve/Item_5/desc"), before) << "the last description stays";
    EXPECT_EQ(Text("PopupAchieve/Item_5/itemCost"), std::to_string(last->RewardAmount));
    EXPECT_FALSE(Active("PopupAchieve/Item_5/OnReward"));
    EXPECT_TRUE(Active("PopupAchieve/Item_5/Completed"));
    EXPECT_EQ(UI_PopupAchieve::GetEnableCount(), 0);
    const int diamonds = ResManager::instance()->Diamond;
    row->OnReward();
    RunFrames(1);
    row->OnReward();
    EXPECT_EQ(ResManager::instance()->Diamond, diamonds) << "a trophy pays nothing";

    EXPECT_TRUE(Row(6)->completed);
    EXPECT_EQ(Text("PopupAchieve/Item_6/desc"), Name(AchieveDef::AccUse, Count(AchieveDef::AccUse)));
    EXPECT_TRUE(Active("PopupAchieve/Item_6/Completed"));
}

TEST_F(AchievePopupTest, AFinishedRowFollowsALoweredLevelBackToItsClaim) {
    StartPlaying();
    const int c = Count(AchieveDef::RageUse);
    config()->SaveAchieveLevel(5, c);
    config()->SaveAchieveRecord(5, 0, 3);
    Open();
    EXPECT_TRUE(Row(5)->completed);
    ui()->ClosePopup();
    RunFor(0.3f);
    // A cloud save from an earlier game puts the kind back at level 1 (goal 1, progress 3).
    config()->SaveAchieveLevel(5, 1);
    Open();
    EXPECT_FALSE(Row(5)->completed);
    EXPECT_TRUE(Active("PopupAchieve/Item_5/OnReward"));
    EXPECT_FALSE(Active("PopupAchieve/Item_5/Completed"));
    EXPECT_EQ(Text("PopupAchieve/Item_5/desc"), Name(AchieveDef::RageUse, 1) + "\n   3/1");
}

TEST_F(AchievePopupTest, KillsOfTheFightReachTheRecords) {
    // Two ninjas on the field: minions die, then the first boss.
    engine::PlayerPrefs::SetString("Ninja", "1:3:-3.5:0&2:3:-3.5:-2&");
    StartPlaying();
    RunFor(45);
    EXPECT_GE(config()->GetAchieveItemRecord(2), 5) << "the first wave's minions";
    EXPECT_EQ(config()->GetAchieveItemRecord(1), 1) << "the level-1 boss";
    EXPECT_GT(config()->GetAchieveItemRecord(7), 0) << "kills paid gold";
}
