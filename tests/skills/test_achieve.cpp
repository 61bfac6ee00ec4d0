// Achievement records on the real game scene: threshold kinds keep the highest value and answer
// true once, counting kinds add up, the wallet's gains and payments and the battle report to them,
// and every save recounts the claimable badge.
#include <vector>

#include "battle/WeaponManager.h"
#include "engine/core/Log.h"
#include "skills/AchieveManager.h"
#include "support/GameTest.h"
#include "ui/UI_PopupAchieve.h"

namespace {

// Shared fixture: each test starts in the loaded game scene with the achievement and weapon
// managers reset, so no record carries over inside a manager.
class AchieveTest : public testing_support::GameTest {
protected:
    AchieveManager* am() { return AchieveManager::instance(); }
    // Reads the stored record from GameConfig and not from AchieveManager, because the manager's
    // GetAchieveRecord answers for UnlockNinja alone and gives 0 for EnemyBossKill, as the first
    // test shows.
    int Record(AchieveDef kind) { return GameConfig::instance()->GetAchieveItemRecord(static_cast<int>(kind)); }
    void SetUp() override {
        GameTest::SetUp();
        // Both resets come before LoadGame, so the scene is built on new manager instances and not
        // on those of an earlier test.
        AchieveManager::ResetInstanceForTests();
        WeaponManager::ResetInstanceForTests();
        LoadGame();
    }
};

}  // namespace

TEST_F(AchieveTest, ThresholdKindsRaiseTheirRecordOnceAndAnswerTrueOnlyThen) {
    for (AchieveDef kind : {AchieveDef::EnemyBossKill, AchieveDef::UnlockNinja}) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_TRUE(am()->UpdateAchieveRecord(kind, 3, 1));
        EXPECT_EQ(Record(kind), 3);
        // Taken after the record reached 3, so the comparison below shows that the two refused
        // calls left the saved text as it was.
        const std::string saved = engine::PlayerPrefs::GetString("AchieveRecord", "");
        EXPECT_FALSE(am()->UpdateAchieveRecord(kind, 3, 1)) << "same level again";
        EXPECT_FALSE(am()->UpdateAchieveRecord(kind, 2, 1)) << "a lower level";
        EXPECT_EQ(Record(kind), 3);
        EXPECT_EQ(engine::PlayerPrefs::GetString("AchieveRecord", ""), saved) << "nothing saved";
        EXPECT_TRUE(am()->UpdateAchieveRecord(kind, 5, 99)) << "amount plays no part";
        EXPECT_EQ(Record(kind), 5);
    }
    EXPECT_EQ(am()->GetAchieveRecord(static_cast<int>(AchieveDef::UnlockNinja)), 5);
    EXPECT_EQ(am()->GetAchieveRecord(static_cast<int>(AchieveDef::EnemyBossKill)), 0) << "only UnlockNinja answers";
}

TEST_F(AchieveTest, CountingKindsAddTheAmountAndIgnoreTheTarget) {
    // Three calls with an amount of 1 make 3, and the answer stays false although the record is
    // above the target of 0.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(am()->UpdateAchieveRecord(AchieveDef::EnemyKillAll, 0, 1));
    EXPECT_FALSE(am()->UpdateAchieveRecord(AchieveDef::RageUse, 77, 2));
    EXPECT_FALSE(am()->UpdateAchieveRecord(AchieveDef::AccUse, 0, 0));
    EXPECT_EQ(Record(AchieveDef::EnemyKillAll), 3);
    EXPECT_EQ(Record(AchieveDef::RageUse), 2);
    EXPECT_EQ(Record(AchieveDef::AccUse), 0);
    // The record reads 0 whether or not anything was written, so only the pair in the saved text
    // can prove the save.
    EXPECT_NE(engine::PlayerPrefs::GetString("AchieveRecord", "").find("6:0"), std::string::npos)
        << "an amount of 0 is still saved";
}

TEST_F(AchieveTest, KindsOutsideTheTableRecordNothing) {
    const std::string before = engine::PlayerPrefs::GetString("AchieveRecord", "");
    // Focus uses (4) have no rows: Focus is never started.
    for (int kind : {0, 4, 11, -1, 1000}) EXPECT_FALSE(am()->UpdateAchieveRecord(kind, 9, 9)) << kind;
    EXPECT_EQ(engine::PlayerPrefs::GetString("AchieveRecord", ""), before);
}

TEST_F(AchieveTest, GoldEarnedThenSpentFeedsBothRecordsWhateverTheBalance) {
    ResManager* wallet = ResManager::instance();
    wallet->AddRes(ResManager::kGold, 120);
    // Starts at -1 so that a callback that never ran differs from a refusal, which answers 0.
    int paid = -1;
    wallet->UseRes(ResManager::kGold, 50, [&](int r) { paid = r; });
    ASSERT_EQ(paid, 1);
    // Only 120 - 50 = 70 gold is left, so 1000 is refused and the UseGold record must stay at 50.
    wallet->UseRes(ResManager::kGold, 1000, [&](int r) { paid = r; });
    EXPECT_EQ(paid, 0) << "a refused payment spends nothing";
    wallet->AddRes(ResManager::kDiamond, 7);
    wallet->UseRes(ResManager::kDiamond, 3, [](int) {});
    EXPECT_EQ(Record(AchieveDef::GetGold), 120);
    EXPECT_EQ(Record(AchieveDef::UseGold), 50);
    EXPECT_EQ(Record(AchieveDef::GetDiamond), 7);
    EXPECT_EQ(Record(AchieveDef::UseDiamond), 3);
    // The balance is the difference, 120 - 50, while the two records keep the full sums earned and
    // paid.
    EXPECT_EQ(wallet->Gold, 70);
}

TEST_F(AchieveTest, EverySaveRecountsTheClaimableBadge) {
    UIManager* ui = UIManager::instance();
    // The first goal of kind 2 is 50 kills: the HUD badge follows every record save.
    for (int i = 0; i < 49; ++i) am()->UpdateAchieveRecord(AchieveDef::EnemyKillAll, 0, 1);
    // 49 kills are one short of the goal, so the badge is still hidden; the next single kill must
    // bring it up without opening the popup.
    EXPECT_FALSE(ui->AchieveCount->activeSelf());
    am()->UpdateAchieveRecord(AchieveDef::EnemyKillAll, 0, 1);
    EXPECT_TRUE(ui->AchieveCount->activeSelf());
    EXPECT_EQ(ui->AchieveCountText->text, "1");
    EXPECT_EQ(UI_PopupAchieve::GetEnableCount(), 1);
}
