// Skills and their buttons on the real game scene: paying, the countdown on the unpaused game
// clock, the stroke and the cool-down that runs through pauses, upgrades that change a skill, the
// video question, and tables that give a skill nothing to run on.
#include <algorithm>

#include "battle/Ninja.h"
#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "engine/core/Log.h"
#include "engine/widgets/UIText.h"
#include "skills/SkillManager.h"
#include "ui/UIMiniButton.h"
#include "support/GameTest.h"
#include "support/ModdedAssets.h"
#include "ui/UI_PopupShop.h"
#include "ui/UI_PopupUpgrade.h"

namespace {

// Fixture for tests that drive skills through the UI buttons and then read the wallet, the button
// labels and the skill state. Most start the game with the shipped tables; PlayWithTables swaps in
// an edited copy.
class SkillTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        GameTest::TearDown();
        // Edited tables live in the DataManager singleton, so it is dropped after such a test;
        // otherwise the next test would play with the changed prices and durations.
        if (modded) DataManager::ResetInstanceForTests();
    }
    // Plays with the tables edited by `edit` (a copy of the shipped ones).
    template <class Edit>
    GameManager* PlayWithTables(Edit edit) {
        modded = true;
        // The order matters: the old tables are dropped, the copy is edited and the data path
        // points to it before StartPlaying, so the game reads the edited files.
        DataManager::ResetInstanceForTests();
        const auto assets = testing_support::ModdedAssets(dir / "assets");
        edit(assets / "Table");
        engine::Application::SetDataPath(assets.string());
        return StartPlaying();
    }
    static SkillManager* Skills() { return SkillManager::instance(); }
    static UIManager* Ui() { return UIManager::instance(); }
    static int Diamonds() { return ResManager::instance()->Diamond; }
    static int Gold() { return ResManager::instance()->Gold; }
    // The text is read even while the label is hidden, which is why TimeShown is a separate
    // question: during a cool-down the label holds the full duration but is not visible.
    static std::string TimeOn(UIMiniButton* b) { return b->Timer->text; }
    static bool TimeShown(UIMiniButton* b) { return b->Timer->gameObject()->activeSelf(); }
    static std::string Word(int code) {
        // Looks the word up in the language the game currently runs in, so the alert and question
        // checks hold for whichever language is set. An unknown code gives an empty string.
        const LanguageInfo* w = DataManager::instance()->GetLanguageWord(code, GameManager::instance()->GetLaunguageType());
        return w ? w->Text : std::string();
    }
    // Set only by PlayWithTables; tells TearDown that the tables must be reloaded.
    bool modded = false;
};

// The countdown ticks once almost at the start and then every second. Ten seconds therefore show 9
// at once and 1 after the tick at 8 s, and the tick at 9 s ends the skill.
TEST_F(SkillTest, ATenSecondSkillCountsDownThenCoolsDownWithItsTimeHidden) {
    StartPlaying();
    ResManager::instance()->AddRes(ResManager::kDiamond, 10);
    UIMiniButton* rage = Ui()->Rage.get();
    EXPECT_EQ(TimeOn(rage), "10");
    EXPECT_EQ(rage->Count->text, "1");
    Ui()->OnRage();
    EXPECT_TRUE(Skills()->IsRage());
    EXPECT_EQ(Diamonds(), 7) << "level 1 costs 3 diamonds";
    EXPECT_TRUE(rage->ActiveStroke->activeSelf());
    RunFrames(2);
    EXPECT_EQ(TimeOn(rage), "9") << "one tick after the start";
    // About 8.8 s in, nine ticks have passed (0 to 8 s), so 10 - 9 = 1 is on the label and the
    // skill still runs.
    RunFor(8.8f);
    EXPECT_TRUE(Skills()->IsRage());
    EXPECT_EQ(TimeOn(rage), "1");
    RunFor(0.3f);  // 9.1 s: under one second left, the skill is over
    EXPECT_FALSE(Skills()->IsRage());
    EXPECT_FALSE(rage->ActiveStroke->activeSelf());
    EXPECT_FALSE(TimeShown(rage)) << "the cool-down hides the time";
    EXPECT_EQ(TimeOn(rage), "10") << "the full duration waits under the dial";
    // The dial starts nearly full and empties as the cool-down passes; it must read 0 once the
    // button is usable again.
    EXPECT_GT(rage->WaitTimerSlider->fillAmount, 0.95f);
    // During the cool-down a press only clicks.
    rage->OnClick();
    EXPECT_FALSE(Skills()->IsRage());
    EXPECT_EQ(Diamonds(), 7);
    // Long enough for the cool-down to end: the time comes back, the dial is empty and the button
    // is enabled, all without another press.
    RunFor(89.0f);
    EXPECT_TRUE(TimeShown(rage));
    EXPECT_EQ(TimeOn(rage), "10");
    EXPECT_FLOAT_EQ(rage->WaitTimerSlider->fillAmount, 0);
    EXPECT_TRUE(rage->enable);
}

TEST_F(SkillTest, ARunningSkillIsNeitherChargedNorRestartedAndItsEffectsReachTheField) {
    GameManager* gm = StartPlaying();
    ResManager::instance()->AddRes(ResManager::kDiamond, 10);
    ResManager::instance()->AddRes(ResManager::kGold, 1000);
    gm->UseSeed();
    RunFor(3.5f);  // hatched and settled
    // The checks below index the ninja list, so the test stops here if the seed has not hatched.
    ASSERT_EQ(gm->GetNinjaCount(), 1);
    Ninja* ninja = gm->GetNinjaList()[0]->GetComponent<Ninja>();
    Ui()->OnRage();
    Ui()->OnAcc();
    EXPECT_TRUE(ninja->critical) << "fire on the field";
    EXPECT_TRUE(ninja->accel) << "faster throws";
    EXPECT_TRUE(ninja->effectCritical && ninja->effectAcc);
    RunFor(2.5f);
    // Balances after both payments. Kills can still add gold, so gold is compared as a lower bound
    // while diamonds must match exactly.
    const int diamonds = Diamonds(), gold = Gold();
    Ui()->OnRage();
    // Tries the button as well as the UIManager call, since both lead to the same skill and
    // neither may charge again.
    Ui()->Rage->OnClick();
    Ui()->OnAcc();
    EXPECT_EQ(Diamonds(), diamonds);
    EXPECT_LE(gold, Gold()) << "gold only grows from kills";
    // At 2.5 s the ticks at 0, 1 and 2 s have passed: 10 - 3 = 7. A restart would show 9 or 10.
    EXPECT_EQ(TimeOn(Ui()->Rage.get()), "7") << "the countdown was not restarted";
    GameConfig* config = GameConfig::instance();
    // Three presses of rage gave one payment, so the achievement record counts paid starts and not
    // presses.
    EXPECT_EQ(config->GetAchieveItemRecord(static_cast<int>(AchieveDef::RageUse)), 1) << "one paid start, one use";
    EXPECT_EQ(config->GetAchieveItemRecord(static_cast<int>(AchieveDef::AccUse)), 1);
    // A ninja hatched while both run joins them, with the fire only.
    gm->UseSeed();
    // 2.5 + 3.35 = 5.85 s since the start, so the second ninja appears while both skills still
    // have time left.
    RunFor(3.35f);
    Ninja* late = gm->GetNinjaList()[1]->GetComponent<Ninja>();
    EXPECT_TRUE(late->critical && late->accel);
    EXPECT_TRUE(late->effectCritical);
    EXPECT_FALSE(late->effectAcc);
    // 2.5 + 3.35 + 3.3 = 9.15 s in all, just past the tick at 9 s that ends both ten-second
    // skills.
    RunFor(3.3f);
    EXPECT_FALSE(Skills()->IsRage() || Skills()->IsAcc());
    EXPECT_FALSE(ninja->critical || ninja->accel);
    EXPECT_FALSE(ninja->effectCritical);
}

TEST_F(SkillTest, PausingStopsTheCountdownAndTheSeedBoostMarkerFollowsTheSkill) {
    GameManager* gm = StartPlaying();
    ResManager::instance()->AddRes(ResManager::kGold, 1000);
    Ui()->OnAcc();
    RunFor(3.0f);
    EXPECT_EQ(TimeOn(Ui()->Acc.get()), "7");
    gm->SetGamePause(true);
    // Five seconds pass while paused and the label must not move. Had they counted, 3 + 5.9 s of
    // play after them would end the skill too early.
    RunFor(5.0f);
    EXPECT_EQ(TimeOn(Ui()->Acc.get()), "7");
    EXPECT_TRUE(Skills()->IsAcc());
    gm->SetGamePause(false);
    RunFor(5.9f);  // 8.9 s of play
    EXPECT_TRUE(Skills()->IsAcc());
    // 3.0 + 5.9 + 0.2 = 9.1 s of play, pause left out, which is past the last tick.
    RunFor(0.2f);
    EXPECT_FALSE(Skills()->IsAcc());

    // Seed boost: the marker and the generator's factor while it runs.
    Skills()->StartSkill(4, AchieveDef{0}, 3, Ui()->SeedBoost.get());
    EXPECT_TRUE(Ui()->SkillSeedBoost->activeSelf());
    EXPECT_GT(gm->GetSeedBoost(), 1.0f);
    // The skill was started for 3 s without a payment. Its ticks fall at about 0, 1 and 2 s, so
    // 2.1 s is enough to end it and return the factor to 1.
    RunFor(2.1f);
    EXPECT_FALSE(Ui()->SkillSeedBoost->activeSelf());
    EXPECT_FLOAT_EQ(gm->GetSeedBoost(), 1.0f);
}

// The cool-down differs from the countdown: SetTime(0) starts it when a cool time is set, and it
// runs on while the game is paused. The button's own callback counts the presses that get through.
TEST_F(SkillTest, ACoolDownRunsOnThroughAPauseAndAButtonWithoutOneJustShowsZero) {
    GameManager* gm = StartPlaying();
    UIMiniButton* book = Ui()->Book.get();  // never given a cool-down
    int presses = 0;
    book->SetCallback([&presses] { ++presses; });
    // With no cool time set, reaching zero leaves the button open, so the press below still calls
    // back.
    book->SetTime(0);
    EXPECT_FALSE(book->IsCooling());
    book->OnClick();
    EXPECT_EQ(presses, 1);

    // Must come before SetTime(0), because the zero is what starts the cool-down with the time set
    // here.
    book->SetCoolTime(30);
    book->SetTime(0);
    EXPECT_TRUE(book->IsCooling());
    RunFor(10.0f);
    gm->SetGamePause(true);
    RunFor(10.0f);
    gm->SetGamePause(false);
    book->OnClick();
    EXPECT_EQ(presses, 1) << "cooling down: the press only clicks";
    // 10 + 10 paused + 9.8 = 29.8 s, just under the 30; the 0.3 s below make it 30.1. If the pause
    // did not count, only about 20 s would have passed by then.
    RunFor(9.8f);
    EXPECT_TRUE(book->IsCooling());
    RunFor(0.3f);
    EXPECT_FALSE(book->IsCooling()) << "30 s after it started, the pause included";
    book->OnClick();
    EXPECT_EQ(presses, 2);
}

TEST_F(SkillTest, APressBeforePlayStartsIsIgnored) {
    LoadGame();
    // The scene is loaded and has run for a while, but play has not started, so the button must
    // not call back although it exists.
    RunFor(1.7f);
    int presses = 0;
    // Replaces the button's own action with a counter, so the check sees the press itself and not
    // an effect of the skill.
    Ui()->Acc->SetCallback([&presses] { ++presses; });
    Ui()->Acc->OnClick();
    EXPECT_EQ(presses, 0);
}

// An upgrade has to reach three places: the button's count and time, the level the skill manager
// uses, and the price and cool-down of the next use.
TEST_F(SkillTest, BuyingRageLevelsChangesTheCountTheDurationAndThePriceOfTheNextUse) {
    StartPlaying();
    ResManager::instance()->AddRes(ResManager::kGold, 100000);
    ResManager::instance()->AddRes(ResManager::kDiamond, 20);
    // PopupOf gives the general popup type, so the cast is checked before the rows are searched.
    auto* popup = dynamic_cast<UI_PopupUpgrade*>(UIManager::PopupOf(Ui()->PopupUpgrade.get()));
    ASSERT_NE(popup, nullptr);
    Ui()->OnUpgrade();
    UI_ItemUpgrade* rageRow = nullptr;
    for (auto& row : popup->ScrollContents->itemList)
        if (row->itemType == UpgradeDef::NinjaRageUpgrade) rageRow = row.get();
    ASSERT_NE(rageRow, nullptr);
    // Rage starts at level 1, so five purchases lead to level 6. The gold given above has to cover
    // all five.
    for (int i = 0; i < 5; ++i) rageRow->OnUpgrade();  // to level 6
    Ui()->ClosePopup();
    RunFor(0.5f);
    UIMiniButton* rage = Ui()->Rage.get();
    EXPECT_EQ(rage->Count->text, "6");
    EXPECT_EQ(TimeOn(rage), "15");
    EXPECT_EQ(Skills()->RageLevel, 6);
    const int before = Diamonds();
    Ui()->OnRage();
    // Price and cool time come from the level 6 row, so the test follows the table and fails if
    // the level 1 row were still in use.
    EXPECT_EQ(Diamonds(), before - DataManager::instance()->GetSkillInfo(SkillDef::Rage, 6)->Price);
    EXPECT_EQ(rage->coolTime, DataManager::instance()->GetSkillInfo(SkillDef::Rage, 6)->CoolTime);
    // A 15 s skill ends at the tick at 14 s: at 13.9 s it still runs, at 13.9 + 0.3 = 14.2 s it is
    // over.
    RunFor(13.9f);
    EXPECT_TRUE(Skills()->IsRage()) << "the new duration";
    RunFor(0.3f);
    EXPECT_FALSE(Skills()->IsRage());

    // Seed boost follows its purchase at once: the button and the skill's level.
    UI_ItemUpgrade* boostRow = nullptr;
    for (auto& row : popup->ScrollContents->itemList)
        if (row->itemType == UpgradeDef::SeedBoostUpgrade) boostRow = row.get();
    ASSERT_NE(boostRow, nullptr);
    // The popup was closed above, so it is opened again before the next purchase.
    Ui()->OnUpgrade();
    boostRow->OnUpgrade();
    EXPECT_EQ(Skills()->SeedBoostLevel, 2);
    EXPECT_EQ(Ui()->SeedBoost->Count->text, "2");
    // The label shows whole seconds, so the table's value is cut to an integer before it is
    // compared.
    EXPECT_EQ(TimeOn(Ui()->SeedBoost.get()),
              std::to_string(static_cast<int>(DataManager::instance()->GetUpgradeItem(UpgradeDef::SeedBoostUpgrade, 2)->Value)));
    // The level is held in more than one place; the generator's own level has to follow the
    // purchase just as the skill's does.
    EXPECT_EQ(GameManager::instance()->GetSeedBoostLevel(), 2);
}

// Seed boost is paid with a video, so pressing it opens a question first, and only the answer
// leads to payment and start. Speed is paid with gold and goes to the wallet directly.
TEST_F(SkillTest, AVideoPricedSkillAsksFirstAndAFailedPaymentShowsTheAlert) {
    StartPlaying();
    Ui()->OnSeedAcc();
    EXPECT_EQ(Ui()->currentPopup(), Ui()->PopupCheckAds.get());
    auto* question = dynamic_cast<UI_PopupCheckShowAds*>(UIManager::PopupOf(Ui()->PopupCheckAds.get()));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->desc->text, Word(WordCode::SkillVideoQuestion));
    EXPECT_EQ(GameConfig::instance()->GetTutorialState(6), 1) << "the step is done even before an answer";
    question->OnClose();  // no
    // Waits long enough to show that a declined question neither starts the skill late nor raises
    // an alert.
    RunFor(2.0f);
    EXPECT_FALSE(Skills()->IsSeedBoost());
    EXPECT_EQ(Ui()->AlertText(), "");

    // Yes: the desktop video plays to its end and pays, then the skill runs.
    Ui()->OnSeedAcc();
    question->OnOk();
    // The video takes a number of frames that the test does not fix, so it steps up to 600 frames
    // and stops as soon as the skill runs.
    for (int i = 0; i < 600 && !Skills()->IsSeedBoost(); ++i) RunFrames(1);
    EXPECT_TRUE(Skills()->IsSeedBoost());
    EXPECT_TRUE(Ui()->SkillSeedBoost->activeSelf());

    // A price the wallet cannot pay: alert 22 and nothing starts.
    ASSERT_EQ(Gold(), 0);
    Ui()->OnAcc();
    RunFor(0.2f);
    EXPECT_EQ(Ui()->AlertText(), Word(WordCode::PaymentFailed));
    EXPECT_FALSE(Skills()->IsAcc());
    EXPECT_FALSE(Ui()->Acc->ActiveStroke->activeSelf());
}

// IsPaying is true from the press until the answer is known. It has to end on each way out
// (declined, paid, refused), or the skill could never be used again.
TEST_F(SkillTest, ASkillBeingPaidForTakesNoSecondPressUntilTheAnswer) {
    StartPlaying();
    auto* question = dynamic_cast<UI_PopupCheckShowAds*>(UIManager::PopupOf(Ui()->PopupCheckAds.get()));
    ASSERT_NE(question, nullptr);
    // A declined question leaves the skill idle: the next press asks again.
    Ui()->OnSeedAcc();
    EXPECT_TRUE(Skills()->IsPaying(4));
    question->OnClose();
    EXPECT_FALSE(Skills()->IsPaying(4));
    RunFor(0.5f);
    Ui()->OnSeedAcc();
    ASSERT_EQ(Ui()->currentPopup(), Ui()->PopupCheckAds.get());
    question->OnOk();
    // The video is on its way and the game runs: a second press neither asks nor plays a video.
    RunFor(0.2f);
    // Guards the meaning of the next press: if the video had already paid, the press would test a
    // running skill and not one being paid for.
    ASSERT_FALSE(Skills()->IsSeedBoost());
    Ui()->OnSeedAcc();
    EXPECT_EQ(Ui()->currentPopup(), nullptr) << "no second question while the first video decides";
    for (int i = 0; i < 600 && !Skills()->IsSeedBoost(); ++i) RunFrames(1);
    EXPECT_TRUE(Skills()->IsSeedBoost());
    EXPECT_FALSE(Skills()->IsPaying(4));
    // A second video started by mistake would end in this time and show its alert.
    RunFor(0.5f);
    EXPECT_EQ(Ui()->AlertText(), "") << "no second video that pays nothing";

    // A refused payment ends the paying too: the next press is charged afresh.
    ASSERT_EQ(Gold(), 0);
    Ui()->OnAcc();
    // The wallet refuses within the call, so the mark is already gone without stepping a frame.
    EXPECT_FALSE(Skills()->IsPaying(2));
    ResManager::instance()->AddRes(ResManager::kGold, 1000000);
    Ui()->OnAcc();
    EXPECT_TRUE(Skills()->IsAcc());
}

TEST_F(SkillTest, TablesThatGiveASkillNothingToRunOnChargeNothingAndSaySo) {
    PlayWithTables([](const std::filesystem::path& tables) {
        // Speed level 1 priced in an unknown type; rage level 1 lasts half a second.
        ASSERT_TRUE(testing_support::ReplaceTableLine(tables / "Table_Skill.csv", "2,1,", "2,1,7,60,89"));
        ASSERT_TRUE(testing_support::ReplaceTableLine(tables / "Table_Upgrade.csv", "분노 지속시간,Rage duration,5,1,",
                                                      "분노 지속시간,Rage duration,5,1,2,0,1,0.5,0,Sprites/Upgrade/Upgrade_05,s"));
    });
    // Gives enough of both currencies, so a skill that fails to start is held back by its table
    // row and not by an empty wallet.
    ResManager::instance()->AddRes(ResManager::kGold, 1000);
    ResManager::instance()->AddRes(ResManager::kDiamond, 10);
    engine::LogCapture capture;
    // Announced before the call that logs it, as the fixture has to know that this error line is
    // expected.
    ExpectErrorLine("price type 7");
    Ui()->OnAcc();
    EXPECT_FALSE(Skills()->IsAcc());
    EXPECT_EQ(Gold(), 1000);
    // Sets the level directly, since no purchase leads past the table's last row. The press then
    // has to fail on the lookup, before any payment.
    Skills()->AccLevel = 40;  // past the table
    ExpectErrorLine("no row for level 40");
    Ui()->OnAcc();
    EXPECT_FALSE(Skills()->IsAcc());
    // A copy of the lines so far; the helper below searches each for a part of its text, so the
    // full wording may change.
    const auto lines = engine::Log::Captured();
    auto logged = [&lines](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(logged("price type 7")) << "the log names the bad price";
    EXPECT_TRUE(logged("no row for level 40"));

    // Under one second: it starts and ends at the first tick instead of running for ever.
    Ui()->OnRage();
    EXPECT_TRUE(Skills()->IsRage());
    // The first tick comes within two frames. Half a second is already under the one-second limit
    // there, so the skill ends and the stroke goes off.
    RunFrames(2);
    EXPECT_FALSE(Skills()->IsRage());
    EXPECT_FALSE(Ui()->Rage->ActiveStroke->activeSelf());
}

TEST_F(SkillTest, TheFocusButtonIsLockedAndDoesNothing) {
    StartPlaying();
    ResManager::instance()->AddRes(ResManager::kDiamond, 10);
    // The press goes through the button itself, so it would reach any action bound to it; the
    // diamonds show that nothing was charged.
    Ui()->Focus->OnClick();
    EXPECT_FALSE(Skills()->IsFocus());
    EXPECT_EQ(Diamonds(), 10);
    engine::Transform* lock = Ui()->Focus->transform()->Find("Lock");
    ASSERT_NE(lock, nullptr);
    // Checks the whole chain of parents, so the lock counts as shown only if it is really on
    // screen.
    EXPECT_TRUE(lock->gameObject()->activeInHierarchy());
}

// Skill numbers come from the code: another one stops a test build, and a Release game changes nothing.
TEST_F(SkillTest, AnUnknownSkillNumberIsAProgrammerError) {
    StartPlaying();
    // EXPECT_DEATH runs the statement in a child process, so the game of this test lives on and
    // the same calls can be repeated below.
    EXPECT_DEATH(Skills()->UpgradeSkill(9, 2), "Skill 9 is no skill");
    EXPECT_DEATH(Skills()->UseSkill(0, nullptr), "Skill 0 is no skill");
    // From here to the end of the test a failed assertion only logs, which stands in for the
    // Release behaviour.
    testing_support::AssertsOnlyLog release;
    ExpectErrorLine("is no skill (1 to 4)");
    const int rage = Skills()->RageLevel;
    Skills()->UpgradeSkill(9, 2);
    Skills()->UseSkill(0, nullptr);
    // 5 is the first number above the valid range of 1 to 4, as 0 is the last one below it; both
    // edges are covered.
    EXPECT_EQ(Skills()->Duration(5), 0);
    EXPECT_EQ(Skills()->RageLevel, rage);
    EXPECT_FALSE(Skills()->IsRage());
}

}  // namespace
