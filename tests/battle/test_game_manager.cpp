// The controller: bringing the scene up from saved data, the sequences, pause, clock, setters.
#include <fstream>
#include <iterator>

#include "battle/RespawnArea.h"
#include "data/DataManager.h"
#include "engine/core/Input.h"
#include "support/GameTest.h"

using testing_support::GameTest;

namespace {

// Reads the expected number from the loaded table, so the tests that use it follow the data when
// it changes. The row pointer is followed unchecked: kind and level must name a row that exists.
float UpgradeValue(UpgradeDef kind, int level) { return DataManager::instance()->GetUpgradeItem(kind, level)->Value; }

}  // namespace

TEST_F(GameTest, AFreshStartUsesEveryDefault) {
    GameManager* gm = LoadGame();
    ASSERT_TRUE(DataManager::instance()->IsLoaded());
    EXPECT_EQ(gm->GetSeedLevel(), 1);
    EXPECT_EQ(gm->GetCriticalLevel(), 1);
    EXPECT_EQ(gm->GetBossTimeLevel(), 1);
    EXPECT_EQ(gm->GetSeedCount(), content::scene::kDefaultSeedCount) << "an empty store starts full";
    EXPECT_EQ(gm->GetMaxSeedCount(), content::scene::kDefaultSeedCount);
    EXPECT_EQ(gm->GetNinjaPopMax(), static_cast<int>(UpgradeValue(UpgradeDef::NinjaPopulationMaxUpgrade, 1)));
    EXPECT_EQ(gm->GetGoldBonus(), static_cast<int>(UpgradeValue(UpgradeDef::GoldRewardUpgrade, 1)));
    EXPECT_TRUE(gm->IsPause());
    EXPECT_FALSE(gm->IsGameReady());
    EXPECT_EQ(UIManager::instance()->Gold->text, "0");
    EXPECT_EQ(UIManager::instance()->SeedStep->text, "5/5");
}

TEST_F(GameTest, SavedProgressIsAppliedAtStart) {
    engine::PlayerPrefs::SetInt("Gold", 1234);
    engine::PlayerPrefs::SetInt("Diamond", 56);
    engine::PlayerPrefs::SetString("SeedCount", "2");  // stored as text
    // Each entry is kind:level closed by an ampersand. Here kind 1 puts the seed level at 3, kind
    // 3 the population limit at its level 2 row, and kind 9 the gold reward at its level 4 row.
    engine::PlayerPrefs::SetString("Upgrade", "1:3&3:2&9:4&");
    engine::PlayerPrefs::Save();
    GameManager* gm = LoadGame();
    EXPECT_EQ(gm->GetSeedLevel(), 3);
    EXPECT_EQ(gm->GetSeedCount(), 2);
    EXPECT_EQ(gm->GetNinjaPopMax(), static_cast<int>(UpgradeValue(UpgradeDef::NinjaPopulationMaxUpgrade, 2)));
    EXPECT_EQ(gm->GetGoldBonus(), static_cast<int>(UpgradeValue(UpgradeDef::GoldRewardUpgrade, 4)));
    EXPECT_EQ(UIManager::instance()->Gold->text, "1234");
    EXPECT_EQ(UIManager::instance()->Diamond->text, "56");
    EXPECT_EQ(UIManager::instance()->SeedLevel->text, "3");
    EXPECT_EQ(UIManager::instance()->SeedStep->text, "2/5");
}

TEST_F(GameTest, ReadyAndStartSequencesFollowTheirWaits) {
    GameManager* gm = LoadGame();
    UIManager* ui = UIManager::instance();
    RunFor(0.05f);
    EXPECT_FALSE(ui->Logo->activeSelf());
    RunFor(0.1f);
    EXPECT_TRUE(ui->Logo->activeSelf()) << "the title shows 0.1 s in";
    // At about 0.15 s the ready sequence is still running, so this call has to be ignored; a logo
    // that stays up is the sign of it.
    ui->GameStart();
    EXPECT_TRUE(ui->Logo->activeSelf()) << "the start control does nothing before the ready sequence ends";
    RunFor(1.5f);
    ASSERT_TRUE(gm->IsGameReady());
    EXPECT_TRUE(gm->IsPause());
    ui->GameStart();
    EXPECT_FALSE(ui->Logo->activeSelf());
    // 0.9 s and then 1.1 s after the start control bracket a wait of about a second, with a tenth
    // to spare on either side for frame rounding.
    RunFor(0.9f);
    EXPECT_FALSE(gm->IsGameStarted());
    RunFor(0.2f);
    EXPECT_TRUE(gm->IsGameStarted());
    EXPECT_FALSE(gm->IsPause());
}

TEST_F(GameTest, TheGameClockRunsThroughThePause) {
    GameManager* gm = LoadGame();
    gm->SetGamePause(true);
    const float before = gm->GetGameTime();
    RunFor(2.0f);
    // Code that measures time on this clock sees the length of the pause once play resumes; a
    // ninja's first attack after a pause depends on that.
    EXPECT_NEAR(gm->GetGameTime() - before, 2.0f, 0.02f);
}

TEST_F(GameTest, TheGameClockKeepsTimeAfterHoursAtEveryFrameRate) {
    GameManager* gm = LoadGame();
    gm->SetGamePause(true);
    // Into the hours where a float clock's step is 1/1024 s: each 1/120 s frame would round up.
    engine::App::Frame(10000.0f);
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(std::to_string(fps) + " Hz");
        const float before = gm->GetGameTime();
        for (int i = 0; i < 30 * fps; ++i) engine::App::Frame(1.0f / static_cast<float>(fps));
        // Near 10000 s a float moves in steps of 1/1024 s. A frame of 1/120 s is 8.53 steps and
        // would round to 9, so 3600 frames would add up to 31.6 s instead of 30, far outside this
        // tolerance.
        EXPECT_NEAR(gm->GetGameTime() - before, 30.0f, 0.005f);
    }
}

TEST_F(GameTest, ASecondControllerGoesWithoutTouchingTheLiveScene) {
    GameManager* gm = StartPlaying();
    ASSERT_FALSE(gm->IsPause());
    // A cell handed out before the copy comes must stay taken: the next id gets another one.
    RespawnArea* area = RespawnArea::instance();
    const engine::Vector3 first = area->GetNinjaCreatePos(1);

    engine::GameObject* copy = engine::GameObject::Create("GameManager");
    copy->AddComponent<GameManager>();
    // Two seconds outlast the ready sequence, so a copy that carried on with its own start-up
    // would have had time to pause the game.
    RunFor(2.0f);
    EXPECT_EQ(GameManager::instance(), gm);
    EXPECT_EQ(engine::World::FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_FALSE(gm->IsPause()) << "the copy paused the running game";
    EXPECT_NE(area->GetNinjaCreatePos(2), first) << "the copy cleared the placement grid";

    UIManager* ui = UIManager::instance();
    ui->SetGold(40);
    engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    EXPECT_EQ(UIManager::instance(), ui);
    EXPECT_EQ(engine::World::FindObjectsOfType<UIManager>().size(), 1u);
    EXPECT_EQ(ui->Gold->text, "40");
}

TEST_F(GameTest, UpgradeSettersTurnTableValuesIntoControllerValues) {
    GameManager* gm = LoadGame();
    // Pinned against the shipped upgrade table: each setter takes its row's absolute value.
    gm->SetSeedMaxAmount(3);
    EXPECT_EQ(gm->GetMaxSeedCount(), 7);
    gm->SetNinjaMaxCount(4);
    EXPECT_EQ(gm->GetNinjaPopMax(), 9);
    EXPECT_EQ(UIManager::instance()->Population->text, "0/9");
    gm->SetGoldReward(11);
    EXPECT_EQ(gm->GetGoldBonus(), 68);
    gm->SetDiamondGet(2);
    EXPECT_EQ(gm->GetDiaBonus(), 1);
    gm->SetSeedBoostLv(3);
    gm->SkillUse(static_cast<int>(SkillDef::SeedBoost), true);
    EXPECT_FLOAT_EQ(gm->GetSeedBoost(), 2.2f) << "the boost's speed factor is the row's second value";
    EXPECT_TRUE(UIManager::instance()->SkillSeedBoost->activeSelf());
    gm->SkillUse(static_cast<int>(SkillDef::SeedBoost), false);
    // Ending the skill puts the factor back to the neutral 1, so the level 3 row's 2.2 applies
    // only while the boost runs.
    EXPECT_FLOAT_EQ(gm->GetSeedBoost(), 1.0f);
    EXPECT_FALSE(UIManager::instance()->SkillSeedBoost->activeSelf());
    // The setters never save.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Upgrade"));
}

TEST_F(GameTest, CheatsAreUndoneByApplyingSavedDataAgain) {
    GameManager* gm = LoadGame();
    const int savedMax = gm->GetNinjaPopMax();
    gm->CheatNinjaMaxCount();
    gm->CheatNinjaSeed();
    EXPECT_EQ(gm->GetNinjaPopMax(), 100);
    EXPECT_EQ(gm->GetMaxSeedCount(), 100);
    EXPECT_EQ(UIManager::instance()->SeedStep->text, "5/100");
    // The cheats overwrite the live limits, and this call derives them again from the saved data.
    // It works as an undo only as long as the cheats save nothing.
    gm->SetGameData();
    EXPECT_EQ(gm->GetNinjaPopMax(), savedMax);
    EXPECT_EQ(gm->GetMaxSeedCount(), content::scene::kDefaultSeedCount);
}

TEST_F(GameTest, ADamagedTableKeepsTheSceneLoadingAndSaysWhere) {
    // A copy of the shipped data with one number spoiled.
    const auto assets = dir / "assets";
    std::filesystem::create_directories(assets);
    std::filesystem::copy(std::getenv("SR_TEST_ASSETS") + std::string("/Table"), assets / "Table",
                          std::filesystem::copy_options::recursive);
    {
        std::ifstream in(assets / "Table/Table_Ninja.csv", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto second = text.find('\n', text.find('\n') + 1);
        auto comma = text.rfind(',', text.find('\n', second + 1));
        text.replace(comma + 1, text.find('\n', second + 1) - comma - 1, "abc");
        // text already holds the whole file, so truncating it here loses nothing. The temporary
        // stream closes at the end of the statement, which puts the table on disk before the load.
        std::ofstream(assets / "Table/Table_Ninja.csv", std::ios::binary) << text;
    }
    engine::Application::SetDataPath(assets.string());
    DataManager::ResetInstanceForTests();
    ExpectErrorLine("Table_Ninja.csv line 3: column Attacktime is not a number");
    ExpectErrorLine("cannot read picture '" + assets.string());  // the copy has the tables only
    GameManager* gm = LoadGame();
    // A healthy load is ready within about 1.65 s, so still not ready after 3 s means it stopped,
    // not that it is slow.
    RunFor(3.0f);
    EXPECT_FALSE(gm->IsGameReady());
    UIManager* ui = UIManager::instance();
    EXPECT_TRUE(ui->Loading->activeSelf());
    EXPECT_NE(ui->LoadingText->text.find("Table_Ninja.csv line 3"), std::string::npos) << ui->LoadingText->text;
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Gold")) << "nothing saved is touched";
    // Drops the tables read from the spoiled copy so that no later test picks them up.
    DataManager::ResetInstanceForTests();
}
