// The HUD: counters, the seed store, alerts and the tutorial arrows on the real game scene.
#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "battle/Ninja.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "presentation/SpriteManager.h"
#include "support/GameTest.h"
#include "ui/TutorialArrows.h"

using testing_support::GameTest;

using HudTest = GameTest;

TEST_F(HudTest, ResetShowsTheFirstStateAndTheStoreMarksFullOnlyWhenFull) {
    LoadGame();
    UIManager* ui = UIManager::instance();
    ui->Reset();
    EXPECT_EQ(ui->Gold->text, "0");
    EXPECT_EQ(ui->Diamond->text, "0");
    EXPECT_EQ(ui->Population->text, "0");
    EXPECT_EQ(ui->SeedLevel->text, "3");
    EXPECT_EQ(ui->SeedStep->text, "0/5");
    EXPECT_FLOAT_EQ(ui->SeedSlide->value(), 0);
    ASSERT_TRUE(ui->UpgradeCount && ui->AchieveCount);
    EXPECT_FALSE(ui->UpgradeCount->activeSelf());
    EXPECT_FALSE(ui->AchieveCount->activeSelf());
    EXPECT_EQ(ui->UpgradeCountText->text, "0");
    EXPECT_EQ(ui->AchieveCountText->text, "0");
    EXPECT_FALSE(ui->NewBook->activeSelf());
    EXPECT_TRUE(ui->ShownArrows().empty());

    // Full first, then one short of full: the mark has to go off again at 4 of 5, not just come on
    // at 5 of 5.
    ui->Set_SeedStep(5, 5);
    EXPECT_EQ(ui->SeedStep->text, "5/5");
    EXPECT_TRUE(ui->SeedMax->activeSelf());
    ui->Set_SeedStep(4, 5);
    EXPECT_EQ(ui->SeedStep->text, "4/5");
    EXPECT_FALSE(ui->SeedMax->activeSelf());
    ui->SetPopulation(7, 10);
    EXPECT_EQ(ui->Population->text, "7/10");
    ui->SetGold(1234567);
    EXPECT_EQ(ui->Gold->text, "1234567") << "plain digits, no separators";
}

// Every call runs its own timer from its own start, and both write to one object. The first call
// at 0 s ends between 1.17 s and 1.64 s; the second, called at about 1.02 s and shown from about
// 1.12 s, is cut off by that end instead of getting a full showing.
TEST_F(HudTest, AlertsDoNotQueueTheFirstTimerHidesTheSecondText) {
    LoadGame();
    UIManager* ui = UIManager::instance();
    ui->ShowAlert(std::string("first"));
    RunFor(0.12f);
    EXPECT_EQ(ui->AlertText(), "first");
    RunFor(0.9f);  // ~1.02 s
    ui->ShowAlert(std::string("second"));
    RunFor(0.05f);
    EXPECT_EQ(ui->AlertText(), "first") << "the second shows 0.1 s after its call";
    RunFor(0.1f);  // ~1.17 s
    EXPECT_EQ(ui->AlertText(), "second");
    RunFor(0.47f);  // ~1.64 s: the first alert's routine hides the object
    EXPECT_EQ(ui->AlertText(), "");
    EXPECT_FALSE(ui->Alert->activeSelf());
}

TEST_F(HudTest, AlertsByWordUseTheTableAndKeepItsFontSize) {
    LoadGame();
    UIManager* ui = UIManager::instance();
    // The expected word is looked up in the language the game runs in, so the test holds in either
    // one.
    const LanguageInfo* word = DataManager::instance()->GetLanguageWord(WordCode::NoSeeds, GameManager::instance()->GetLaunguageType());
    ASSERT_NE(word, nullptr);
    ui->ShowAlert(WordCode::NoSeeds);
    RunFor(0.2f);
    EXPECT_EQ(ui->AlertText(), word->Text);
    EXPECT_EQ(ui->TextAlert->fontSize, word->FontSize);
    // Long enough for the previous alert's timer to end; otherwise its hide could fall on the next
    // alert, as in the test above.
    RunFor(2.0f);
    ui->ShowAlert(std::string("plain"));
    RunFor(0.2f);
    EXPECT_EQ(ui->TextAlert->fontSize, word->FontSize) << "a text alert keeps the size the last word set";
    RunFor(2.0f);
    ui->ShowAlert(987654);  // no such word
    RunFor(0.2f);
    EXPECT_EQ(ui->AlertText(), "");
}

TEST_F(HudTest, TutorialArrowsByTypeAndTheTravellingFusionArrow) {
    GameManager* gm = StartPlaying();
    UIManager* ui = UIManager::instance();
    ui->ShowTutorialArrow(1, false);
    ui->ShowTutorialArrow(3, true);
    EXPECT_TRUE(ui->ShownArrows().empty()) << "3 does nothing";

    gm->UseSeed();
    gm->UseSeed();
    // The positions below are the two ends of the arrow's path, so they are read once both ninjas
    // stand on the field.
    RunFor(3.5f);  // both hatched
    ASSERT_EQ(gm->GetNinjaCount(), 2);
    const engine::Vector3 a = gm->GetNinjaPos(0), b = gm->GetNinjaPos(1);
    ui->ShowTutorialArrow(7, true);
    // 4.9 s and then 0.2 s put the checks just before and just after the 5 s wait.
    RunFor(4.9f);
    EXPECT_TRUE(ui->ShownArrows().empty()) << "the fusion arrow waits 5 s";
    RunFor(0.2f);
    ASSERT_EQ(ui->ShownArrows(), std::vector<int>{7});
    const engine::Vector3 p = ui->Tutorial()->TutorialArrowFusion->transform()->position();
    // At most about 0.1 s into its trip, at 5 units a second, the arrow is some 0.5 units from the
    // first ninja.
    EXPECT_LT(engine::Vector3::Distance(p, a), engine::Vector3::Distance(a, b)) << "on its way from the first ninja";
    // It shuttles at 5 units a second: past the time to reach the far ninja it heads back.
    RunFor(engine::Vector3::Distance(a, b) / 5.0f + 0.1f);
    // For ninjas 3 units apart the run above is 0.7 s. With the 0.1 s already travelled that makes
    // about 4 units: 3 out and 1 back, so the arrow is heading for the first ninja at both
    // samples.
    const engine::Vector3 p1 = ui->Tutorial()->TutorialArrowFusion->transform()->position();
    RunFor(0.1f);
    const engine::Vector3 p2 = ui->Tutorial()->TutorialArrowFusion->transform()->position();
    EXPECT_LT(engine::Vector3::Distance(p2, a), engine::Vector3::Distance(p1, a));
    // 5 units a second for 0.1 s is 0.5 units; the tolerance takes up the frame steps.
    EXPECT_NEAR(engine::Vector3::Distance(p1, p2), 0.5f, 0.1f);
    ui->ShowTutorialArrow(7, false);
    EXPECT_TRUE(ui->ShownArrows().empty());
    // Checked apart from the picture, since a hidden arrow could still have its routine running.
    EXPECT_FALSE(ui->Tutorial()->moveArrowRoutine.IsRunning());
}

// The picture on show, as the path it was loaded from ("" for none).
static std::string PictureName(const std::shared_ptr<engine::Sprite>& sprite) {
    // A missing sprite and a missing texture both give "", so two missing pictures compare as
    // equal; a test has to show that its pictures differ before relying on a match.
    return sprite && sprite->texture() ? sprite->texture()->name() : std::string();
}

// Arrow numbers come from the code: another one stops a test build, and a Release game shows nothing.
TEST_F(HudTest, AnUnknownArrowNumberIsAProgrammerError) {
    StartPlaying();
    UIManager* ui = UIManager::instance();
    // The valid numbers are 1 to 7: 0 and 8 are the nearest ones outside on either side, 12 lies
    // further off.
    for (int type : {0, 8, 12}) {
        SCOPED_TRACE(type);
        // The death test runs the call in a child process, so this game lives on for the next
        // number and for the Release case below.
        EXPECT_DEATH(ui->ShowTutorialArrow(type, true), "tutorial arrow " + std::to_string(type) + " is no arrow");
    }
    testing_support::AssertsOnlyLog release;
    ExpectErrorLine("tutorial arrow 12 is no arrow (1 to 7)");
    // Taken before the call, so the check is that nothing changed, whatever was on show.
    const std::vector<int> shown = ui->ShownArrows();
    ui->ShowTutorialArrow(12, true);
    EXPECT_EQ(ui->ShownArrows(), shown);
}

TEST_F(HudTest, TheSeedStoreAndTheFieldsSeedsShowThePictureOfTheSeedLevel) {
    // A save at seed level 12: the store shows it from the start, and so does the seed the button makes.
    engine::PlayerPrefs::SetString("Upgrade", "1:12&");
    // The saved string has to be in place before this call: the upgrade levels are read as the
    // game starts, and "1:12&" comes out as seed level 12.
    GameManager* gm = StartPlaying();
    ASSERT_EQ(gm->GetSeedLevel(), 12);
    UIManager* ui = UIManager::instance();
    SpriteManager* sm = SpriteManager::instance();
    const std::string level1 = PictureName(sm->GetStuffSprite(1)), level12 = PictureName(sm->GetStuffSprite(12));
    // Were the two pictures the same, a store stuck at level 1 would pass the checks below.
    ASSERT_NE(level12, level1);
    EXPECT_EQ(ui->SeedLevel->text, "12");
    EXPECT_EQ(PictureName(ui->SeedImg->sprite), level12);

    gm->UseSeed();
    ASSERT_EQ(gm->GetNinjaCount(), 1);
    // No frame runs after UseSeed, so the ninja is still in its seed and the seed's picture can be
    // read.
    Ninja* ninja = gm->GetNinjaList().front()->GetComponent<Ninja>();
    ASSERT_TRUE(ninja && ninja->seed);
    EXPECT_EQ(PictureName(ninja->seed->GetComponent<engine::SpriteRenderer>()->sprite), level12);

    // Each call swaps the picture, down as well as up.
    for (int lv : {1, 12, 25, 3}) {
        ui->Set_SeedLv(lv);
        EXPECT_EQ(ui->SeedLevel->text, std::to_string(lv));
        EXPECT_EQ(PictureName(ui->SeedImg->sprite), PictureName(sm->GetStuffSprite(lv))) << "seed level " << lv;
    }
}
