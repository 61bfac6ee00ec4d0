// The rise-again loop's saved progress: its document members (zero when missing, checked like
// every other member), the published formulas, and the rise itself on a played game: what it keeps,
// what it resets, what it pays, and that a restart reads the same.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/EnemyManager.h"
#include "battle/RiseAgain.h"
#include "engine/platform/PlayerPrefs.h"
#include "save/SaveBackup.h"
#include "save/SaveDocument.h"
#include "save/ShadowMarks.h"
#include "support/GameTest.h"
#include "ui/RiseControl.h"
#include "ui/UIManager.h"
#include "ui/UI_PopupRise.h"
#include "ui/UI_PopupStats.h"

using testing_support::GameTest;

namespace {

// Checks the marks in layers: the document text written, spoiled and read back, then the bare
// formulas, then running games. The document tests take their values from SomeProgress, while the
// game tests put theirs into PlayerPrefs before StartPlaying, so that the game loads them like a
// stored save. Progress can also be handed to a running game through ShadowMarks::Take; the tests
// then buy through BuyUpgrade or the popup and read the effect from the marks, the game manager,
// the enemy manager or the store. The text below has no rise member at all, which must read as no
// progress.
const char* kOldDocument = R"({"SeedCount": 3, "Gold": 10, "Diamond": 2, "Enemy": 4, "Upgrade": "", "Ninja": "",
    "AchieveData": "", "AchieveRecord": "", "tutorialStep1": 1})";

// Each field is set to something other than zero, so one lost on the way shows in the comparison.
// The 7 marks must stay within the 40 earned, or the reader refuses the document.
RiseProgress SomeProgress() {
    RiseProgress p;
    p.marks = 7;
    p.marksEarned = 40;
    p.rises = 2;
    p.topBeaten = 1;
    p.bookLevel = 17;
    p.upgrades = {{1, 3}, {3, 2}};
    return p;
}

}  // namespace

TEST(ShadowMarksDocument, RiseMembersRoundTripAndAreLeftOutWhileThereIsNoProgress) {
    SaveDocument::GameSaveInfo info;
    info.Enemy = 1;
    const auto plain = nlohmann::ordered_json::parse(SaveDocument::Write(info));
    // The exact count also catches a rise member other than RiseMarks being written for a player
    // without progress.
    EXPECT_EQ(plain.size(), 15u) << "a player who never rose writes the document as it always was";
    EXPECT_FALSE(plain.contains("RiseMarks"));

    info.Rise = SomeProgress();
    const std::string text = SaveDocument::Write(info);
    const auto doc = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(doc["RiseMarks"], 7);
    // Upgrades are stored as kind:level pairs, each closed by "&": {1, 3} and {3, 2} become
    // "1:3&3:2&".
    EXPECT_EQ(doc["RiseUpgrade"], "1:3&3:2&");
    const SaveDocument::ReadResult read = SaveDocument::Read(text);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.info.Rise, SomeProgress());

    const SaveDocument::ReadResult old = SaveDocument::Read(kOldDocument);
    ASSERT_TRUE(old.ok) << old.error;
    EXPECT_EQ(old.info.Rise, RiseProgress{}) << "a document from before reads as zero";
}

TEST(ShadowMarksDocument, ABadRiseMemberRejectsTheWholeDocumentNamingIt) {
    SaveDocument::GameSaveInfo info;
    info.Rise = SomeProgress();
    const std::string good = SaveDocument::Write(info);
    struct Case {
        const char* member;
        nlohmann::json value;
        const char* named;
    };
    // Most numbers here break their own member's range. 41 marks would pass alone and fail only
    // against the 40 earned, "7" is the right figure in the wrong type, and the two short texts
    // are well formed but name kind 5 and level 0.
    const Case cases[] = {
        {"RiseMarks", -1, "\"RiseMarks\" is -1"},
        {"RiseMarks", 2000000, "\"RiseMarks\" is 2000000"},
        {"RiseMarksEarned", -5, "\"RiseMarksEarned\" is -5"},
        {"RiseCount", 5000000, "\"RiseCount\" is 5000000"},
        {"RiseTopBeaten", 2, "\"RiseTopBeaten\" is 2"},
        {"RiseBookLevel", -1, "\"RiseBookLevel\" is -1"},
        {"RiseMarks", 41, "more than the 40"},
        {"RiseMarks", "7", "\"RiseMarks\" must be a number"},
        {"RiseUpgrade", "5:2&", "\"RiseUpgrade\""},
        {"RiseUpgrade", "1:0&", "\"RiseUpgrade\""},
        {"RiseUpgrade", 3, "\"RiseUpgrade\" must be text"},
    };
    for (const Case& c : cases) {
        // Each case starts again from the good text, so exactly one member is wrong and the error
        // can only be about that one.
        auto doc = nlohmann::ordered_json::parse(good);
        doc[c.member] = c.value;
        const SaveDocument::ReadResult r = SaveDocument::Read(doc.dump());
        EXPECT_FALSE(r.ok) << c.member << " = " << c.value;
        EXPECT_NE(r.error.find(c.named), std::string::npos) << r.error;
    }
    SaveDocument::Checks checks;
    // Which ninja levels exist is the caller's knowledge, passed in as a check. Book level 17
    // reads well without it in the round trip above and fails here, where levels end at 10.
    checks.ninjaLevelKnown = [](int level) { return level <= 10; };
    const SaveDocument::ReadResult unknownBook = SaveDocument::Read(good, checks);
    EXPECT_FALSE(unknownBook.ok);
    EXPECT_NE(unknownBook.error.find("\"RiseBookLevel\" is 17"), std::string::npos) << unknownBook.error;
}

TEST(ShadowMarksRules, ThePublishedFormulas) {
    EXPECT_EQ(ShadowMarks::MarksOnOffer(240, 30, 0), 1 + 24 + 15);
    EXPECT_EQ(ShadowMarks::MarksOnOffer(240, 25, 389), 1 + 24 + 12 + 48) << "the marks earned before count an eighth";
    // 9 / 10, 1 / 2 and 7 / 8 all round down to 0, which leaves the fixed 1.
    EXPECT_EQ(ShadowMarks::MarksOnOffer(9, 1, 7), 1) << "beating the highest boss alone pays one";
    EXPECT_EQ(ShadowMarks::MarksOnOffer(19, 3, 10), 1 + 1 + 1 + 1);
    EXPECT_EQ(ShadowMarks::DamageFactorOf(0), 1.0) << "no mark, no change";
    // Each mark multiplies by 1.012, and 1.012 to the 40th is about 1.6115; gold uses 1.008 in the
    // same way.
    EXPECT_NEAR(ShadowMarks::DamageFactorOf(40), 1.6115, 1e-4);
    // A float ends near 3.4e38, so a factor under 1e30 leaves room for the damage it is multiplied
    // with.
    EXPECT_LT(ShadowMarks::DamageFactorOf(ShadowMarksRules::kMaxCount), 1e30) << "damage stays a finite float";
    EXPECT_EQ(ShadowMarks::GoldFactorOf(0), 1.0);
    EXPECT_NEAR(ShadowMarks::GoldFactorOf(40), 1.3754, 1e-4);
    EXPECT_EQ(ShadowMarks::ScaleGoldOf(1234, 0), 1234);
    // 100 x 1.3754 is 137.54, which rounds up to 138.
    EXPECT_EQ(ShadowMarks::ScaleGoldOf(100, 40), 138) << "compounding, rounded to the nearest";
    EXPECT_EQ(ShadowMarks::ScaleGoldOf(1000, 400), 24222);
    // 1.008 to the 100th is about 2.2, so half the 32-bit range would pass its top; the result is
    // held there instead of wrapping round.
    EXPECT_EQ(ShadowMarks::ScaleGoldOf(INT32_MAX / 2, 100), INT32_MAX) << "a kill's gold stops at the 32-bit top";
    EXPECT_EQ(ShadowMarks::ScaleGoldOf(1, ShadowMarksRules::kMaxCount), INT32_MAX) << "and no count of marks overflows it";
    EXPECT_EQ(ShadowMarks::StartEnemyLevelOf(0), 1) << "no mark, the first level";
    EXPECT_EQ(ShadowMarks::StartEnemyLevelOf(9), 1);
    EXPECT_EQ(ShadowMarks::StartEnemyLevelOf(672), 1 + 67) << "a tenth of the marks earned, rounded down";
    // 1 + 1190 / 10 is exactly 120, the point where the cap begins to hold.
    EXPECT_EQ(ShadowMarks::StartEnemyLevelOf(1190), 120);
    EXPECT_EQ(ShadowMarks::StartEnemyLevelOf(ShadowMarksRules::kMaxCount), 120) << "never past half the levels";
}

class RiseTest : public GameTest {
protected:
    // A run at the last enemy level with its boss beaten: gold and diamond upgrades, ninjas, records.
    GameManager* PlayedToTheTop() {
        using engine::PlayerPrefs;
        // The values have to be in the store before StartPlaying at the end, since the game takes
        // them over while it loads.
        PlayerPrefs::SetString("SeedCount", "2");
        PlayerPrefs::SetInt("Gold", 50000);
        PlayerPrefs::SetInt("Diamond", 321);
        PlayerPrefs::SetInt("Enemy", 240);
        // 1 seed level and 3 population (gold), 7 critical and 13 boss time (diamonds).
        PlayerPrefs::SetString("Upgrade", "1:9&3:6&7:4&13:3&");
        // Each ninja is id:level:x:y, so the highest level on the field is 23. The offer and the
        // book level both rest on it.
        PlayerPrefs::SetString("Ninja", "1:23:-3.5:0.25&2:20:-2.5:-1&");
        PlayerPrefs::SetString("Achieve", "2:2&");
        PlayerPrefs::SetString("AchieveRecord", "1:240&2:5000&");
        PlayerPrefs::SetInt("tutorial_1", 1);
        PlayerPrefs::SetInt("languageType", 1);
        // This flag opens the rise; standing at enemy level 240 is not enough by itself.
        PlayerPrefs::SetInt("RiseTopBeaten", 1);
        // These are kinds of mark upgrade, not of the "Upgrade" key. Kind 2 at level 3 starts the
        // field two levels higher and kind 3 at level 2 the seeds one higher, so the new run
        // begins with upgrade levels 3 and 2.
        PlayerPrefs::SetString("RiseUpgrade", "2:3&3:2&");
        PlayerPrefs::SetInt("RiseMarks", 5);
        PlayerPrefs::SetInt("RiseMarksEarned", 5);
        PlayerPrefs::SetInt("RiseCount", 1);
        PlayerPrefs::Save();
        return StartPlaying();
    }
    GameConfig* config() { return GameConfig::instance(); }
};

TEST_F(RiseTest, RisingResetsTheRunKeepsTheRestAndPaysTheMarksOnOffer) {
    GameManager* gm = PlayedToTheTop();
    ASSERT_TRUE(RiseAgain::Available());
    // Must be read before the rise, which resets the enemy level and the ninjas the offer is
    // worked out from.
    const int offer = RiseAgain::MarksOnOffer();
    // 240 / 10 is 24, 23 / 2 rounds down to 11, and the 5 marks earned before add 5 / 8, which is
    // 0.
    EXPECT_EQ(offer, 1 + 24 + 11);
    const std::size_t backups = SaveBackup::List().size();
    ASSERT_TRUE(RiseAgain::Rise());
    EXPECT_EQ(SaveBackup::List().size(), backups + 1) << "a backup is taken before the rise";
    // The checks come after two seconds of play, so old values that the running game wrote back in
    // that time would show too.
    RunFor(2.0f);

    // Reset to a new game's, with the start levels the mark upgrades give (2 and 1 more).
    EXPECT_EQ(config()->Gold(), 0);
    // The 36 marks just paid already count: 5 + 36 is 41, and 1 + 41 / 10 gives 5. With only the 5
    // from before, the run would start at level 1.
    EXPECT_EQ(config()->GetEnemyLevel(), 5) << "1 + the 41 marks earned / 10";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Enemy"), 5);
    EXPECT_EQ(config()->SeedCount(), gm->GetScene().DefaultSeedCount);
    EXPECT_EQ(gm->GetNinjaCount(), 0);
    EXPECT_EQ(config()->GetUpgradeItemLevel(1), 2) << "the starting seed level";
    EXPECT_EQ(config()->GetUpgradeItemLevel(3), 3) << "the larger field at the start";
    EXPECT_EQ(gm->GetSeedLevel(), 2);
    // Kept.
    EXPECT_EQ(config()->Diamond(), 321);
    EXPECT_EQ(config()->GetUpgradeItemLevel(7), 4);
    EXPECT_EQ(config()->GetUpgradeItemLevel(13), 3);
    EXPECT_EQ(config()->GetAchieveItemLevel(2), 2);
    EXPECT_EQ(config()->GetAchieveItemRecord(2), 5000);
    // No ninja is left on the field, so 23 can only come from the book level the rise carried
    // over.
    EXPECT_EQ(config()->GetMaxNinjaLv(), 23) << "the book keeps the highest ninja";
    EXPECT_EQ(config()->GetTutorialState(1), 1);
    EXPECT_EQ(config()->GetLanguageType(), 1);
    // Paid.
    ShadowMarks* marks = ShadowMarks::instance();
    EXPECT_EQ(marks->Marks(), 5 + offer);
    EXPECT_EQ(marks->MarksEarned(), 5 + offer);
    EXPECT_EQ(marks->Rises(), 2);
    // The rise uses up the beaten boss, and that is what closes the next rise below.
    EXPECT_FALSE(marks->TopBeaten());
    EXPECT_FALSE(RiseAgain::Available()) << "the next rise waits for the next highest boss";
    EXPECT_TRUE(gm->IsGameStarted()) << "play goes on in the new run";

    // A restart reads the same.
    const RiseProgress saved = marks->Progress();
    // Drops the instance held in memory, so the progress compared below has to come out of the
    // store.
    ShadowMarks::ResetInstanceForTests();
    config()->LoadGameInfo();
    EXPECT_EQ(ShadowMarks::instance()->Progress(), saved);
    EXPECT_EQ(config()->GetMaxNinjaLv(), 23);
}

TEST_F(RiseTest, NoRiseBeforeTheHighestBossAndMarksBuyUpgradesOnlyWhenTheyPay) {
    // Level 240 without the RiseTopBeaten flag: the highest boss has been reached but not beaten.
    engine::PlayerPrefs::SetInt("Enemy", 240);
    engine::PlayerPrefs::Save();
    StartPlaying();
    EXPECT_FALSE(RiseAgain::Available());
    EXPECT_FALSE(RiseAgain::Rise());
    EXPECT_EQ(config()->GetEnemyLevel(), 240) << "nothing changed";

    ShadowMarks* marks = ShadowMarks::instance();
    EXPECT_FALSE(marks->BuyUpgrade(1)) << "no marks";
    const int price = marks->NextUpgradePrice(1);
    ASSERT_GT(price, 0);
    RiseProgress some;
    // Marks and marks earned are raised together because a player can never hold more than were
    // earned. The one extra mark shows that just the price is taken.
    some.marks = some.marksEarned = price + 1;
    marks->Take(some);
    EXPECT_TRUE(marks->BuyUpgrade(1));
    EXPECT_EQ(marks->Marks(), 1);
    EXPECT_EQ(marks->MarksEarned(), price + 1) << "spending never lowers the bonus";
    EXPECT_FALSE(marks->BuyUpgrade(1)) << "the next level costs more than is left";
    // A kind that was never bought counts as level 1, so the first purchase gives 2.
    EXPECT_EQ(marks->UpgradeLevel(1), 2);
    // The refused second purchase leaves no trace in the store.
    EXPECT_EQ(engine::PlayerPrefs::GetString("RiseUpgrade"), "1:2&");
    EXPECT_LT(marks->SeedTimeFactor(), 1.0f);
}

TEST_F(RiseTest, AStartLevelBoughtInThePopupComesToTheRunningFieldAtOnce) {
    GameManager* gm = StartPlaying();
    const int popBefore = gm->GetNinjaPopMax();
    RiseProgress some;
    // Exactly the two prices together, so both purchases succeed only if each takes its own price
    // and no more.
    some.marks = some.marksEarned = ShadowMarks::instance()->NextUpgradePrice(static_cast<int>(RiseUpgradeDef::StartField)) +
                                    ShadowMarks::instance()->NextUpgradePrice(static_cast<int>(RiseUpgradeDef::StartSeedLevel));
    ShadowMarks::instance()->Take(some);
    RiseControl::OpenPopup(UIManager::instance()->PopupRise.get());
    auto* popup = UIManager::instance()->PopupRise->GetComponent<UI_PopupRise>();
    ASSERT_TRUE(popup && popup->IsOpen());
    // Bought through the popup's handler and not BuyUpgrade, because what is tested is that the
    // purchase also reaches the game in progress.
    popup->OnUpgrade(static_cast<int>(RiseUpgradeDef::StartField));
    popup->OnUpgrade(static_cast<int>(RiseUpgradeDef::StartSeedLevel));
    // The bought start level shows up as ordinary upgrade kind 3, from which the population limit
    // follows.
    EXPECT_EQ(config()->GetUpgradeItemLevel(3), 2);
    EXPECT_GT(gm->GetNinjaPopMax(), popBefore);
    EXPECT_EQ(gm->GetSeedLevel(), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Upgrade"), "1:2&3:2&");
    EXPECT_FALSE(RiseAgain::Available()) << "buying is not rising";
}

TEST_F(RiseTest, ThePopupTheControlAndTheStatisticsShowTheFormulaWithTheRunsFiguresInBothLanguages) {
    PlayedToTheTop();
    RiseControl::OpenPopup(UIManager::instance()->PopupRise.get());
    auto* popup = UIManager::instance()->PopupRise->GetComponent<UI_PopupRise>();
    ASSERT_TRUE(popup && popup->IsOpen());
    // The run of PlayedToTheTop: level 240, a level-23 ninja, 5 marks earned before.
    EXPECT_EQ(popup->Offer->text, "Shadow marks on offer: +36\n(1 + enemy level 240 / 10 + ninja level 23 / 2 + marks earned 5 / 8)");
    // 1.012 and 1.008 to the 5th are about 1.06 and 1.04. After the rise 41 marks are earned,
    // which gives 1.63 and 1.39.
    EXPECT_EQ(popup->Bonus->text, "Now damage x1.06, gold x1.04\nAfter the rise damage x1.63, gold x1.39\n"
                                  "(each mark: damage x1.012, gold x1.008)");
    auto* stats = UIManager::instance()->PopupStats->GetComponent<UI_PopupStats>();
    ASSERT_NE(stats, nullptr);
    stats->Open();
    EXPECT_NE(stats->Values->text.find("x1.06 / x1.04"), std::string::npos) << stats->Values->text;
    EXPECT_NE(stats->Values->text.find("x1.012 / x1.008"), std::string::npos) << stats->Values->text;
    EXPECT_NE(popup->Terms->text.find("the enemy level (back to 5: 1 + marks earned 41 / 10, at most 120)"),
              std::string::npos)
        << popup->Terms->text;

    config()->SetLanguageType(0);
    // The popup is opened again so that its texts are built in the language just set; 0 is Korean,
    // and the stored 1 was English.
    popup->Open();
    EXPECT_EQ(popup->Offer->text, "받을 그림자 표식: +36\n(1 + 적 레벨 240 / 10 + 닌자 레벨 23 / 2 + 모은 표식 5 / 8)");
    EXPECT_NE(popup->Bonus->text.find("(표식마다 공격력 x1.012, 골드 x1.008)"), std::string::npos) << popup->Bonus->text;
    EXPECT_NE(popup->Terms->text.find("적 레벨 (레벨 5부터: 1 + 모은 표식 41 / 10, 최고 120)"), std::string::npos)
        << popup->Terms->text;
    EXPECT_EQ(UI_PopupRise::BonusText(400, true), "공격력 x118.09, 골드 x24.22");
    // 1.012 to the 1000th is about 152,000, so the figure changes from two decimals to three
    // digits with an exponent.
    EXPECT_EQ(UI_PopupRise::BonusText(1000, false), "damage x1.52e+05, gold x2.89e+03") << "large factors stay short";
}

TEST_F(RiseTest, TheSmallerWavesUpgradeTakesItsShareOfEveryWaveAndLeavesOneAtLeast) {
    engine::PlayerPrefs::SetInt("Enemy", 10);
    engine::PlayerPrefs::Save();
    StartPlaying();
    EnemyManager* em = EnemyManager::instance();
    // Enemies on the field plus those still to come, so the sum does not depend on how many have
    // appeared so far.
    auto wave = [em] { return static_cast<int>(em->enemyList.size()) + em->remainMinionCount; };
    const int full = DataManager::instance()->EnemyList.Find(10)->DataMinions->CreateCount;
    // In a very small wave the share taken could vanish in the rounding, and the later comparison
    // would prove nothing.
    ASSERT_GE(full, 10);
    EXPECT_EQ(wave(), full) << "without the upgrade every wave is the table's";

    ShadowMarks* marks = ShadowMarks::instance();
    const int kind = static_cast<int>(RiseUpgradeDef::SmallerWaves);
    RiseProgress some;
    some.marks = some.marksEarned = marks->NextUpgradePrice(kind);
    marks->Take(some);
    ASSERT_TRUE(marks->BuyUpgrade(kind));
    // Row 2, because the purchase raised the kind from level 1 to 2.
    const float percent = DataManager::instance()->GetRiseUpgradeItem(RiseUpgradeDef::SmallerWaves, 2)->Value;
    ASSERT_GT(percent, 0.0f);
    // Sets the wave up again, so its size is worked out with the upgrade in force.
    em->Init();
    // With 20 minions and 10 percent, for example, 20 x 0.9 leaves 18; halves round away from
    // zero.
    EXPECT_EQ(wave(), static_cast<int>(std::lround(full * (1 - percent / 100.0))));
    EXPECT_EQ(marks->WaveSize(1), 1) << "a wave of one stays one";
    // The minimum of one applies only to a wave that has enemies; an empty one gains none.
    EXPECT_EQ(marks->WaveSize(0), 0);
}
