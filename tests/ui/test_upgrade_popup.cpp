// The upgrade popup and the HUD badges on the real game scene: the rows and what they show, buying
// each kind with its effect at once, the badge and tutorial-arrow rules, the claimable-achievement
// count and the ad strip's mirroring.
#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "engine/widgets/UIButton.h"
#include "skills/SkillManager.h"
#include "ui/UIMiniButton.h"
#include "support/GameTest.h"
#include "ui/TutorialArrows.h"
#include "ui/UI_PopupUpgrade.h"

namespace {

// The helpers go through the UIManager and GameManager singletons and check few results, so a test
// calls LoadGame or StartPlaying before any of them.
class UpgradePopupTest : public testing_support::GameTest {
protected:
    static UIManager* Ui() { return UIManager::instance(); }
    // The popup is held as a scene object, so its UI_PopupUpgrade is reached by a cast that gives
    // null if the object carries another kind of popup.
    static UI_PopupUpgrade* Popup() {
        return dynamic_cast<UI_PopupUpgrade*>(UIManager::PopupOf(Ui()->PopupUpgrade.get()));
    }
    // Searches the list by kind. Null is a proper answer for a kind without a row, which the first
    // test relies on for focus.
    static UI_ItemUpgrade* Row(UpgradeDef kind) {
        for (auto& row : Popup()->ScrollContents->itemList)
            if (row->itemType == kind) return row.get();
        return nullptr;
    }
    // Reads the state of the button itself, so it shows what the last refresh decided and not what
    // the wallet would allow now.
    static bool Buyable(UI_ItemUpgrade* row) { return row->Button->GetComponent<engine::Button>()->interactable; }
    // Looks the word up in the language the game is set to, so the expected texts follow that
    // setting.
    static std::string Word(int code) {
        const LanguageInfo* w = DataManager::instance()->GetLanguageWord(code, GameManager::instance()->GetLaunguageType());
        return w ? w->Text : std::string();
    }
    static int Gold() { return ResManager::instance()->Gold; }
};

TEST_F(UpgradePopupTest, RowsAreBuiltOnceForEveryKindWithMoreThanOneLevel) {
    LoadGame();
    // A reference to the live list, so the checks after the second Init see any row that was added
    // or replaced.
    auto& rows = Popup()->ScrollContents->itemList;
    ASSERT_EQ(rows.size(), 12u) << "thirteen kinds, focus has a single row";
    EXPECT_EQ(Row(UpgradeDef::NinjaFocusUpgrade), nullptr);
    EXPECT_EQ(rows.front()->gameObject()->name(), "Item_1");
    // The names carry the number of the kind and not the position, which is why the twelfth and
    // last row is Item_13.
    EXPECT_EQ(rows.back()->gameObject()->name(), "Item_13");
    UI_ItemUpgrade* first = rows.front().get();
    Ui()->Init();  // as after a cloud load
    EXPECT_EQ(rows.size(), 12u);
    // The same pointer proves that the rows were kept. An equal count alone would also pass if the
    // list had been emptied and built again.
    EXPECT_EQ(rows.front().get(), first);
}

TEST_F(UpgradePopupTest, AFreshRowOffersLevelTwoAndAMaxedRowReadsMax) {
    StartPlaying();
    // 1090 is exactly what level 2 of the seed upgrade costs. The row must be buyable at that
    // amount, so the comparison with the price has to include equality.
    ResManager::instance()->AddRes(ResManager::kGold, 1090);
    Ui()->OnUpgrade();
    UI_ItemUpgrade* seed = Row(UpgradeDef::NinjaSeedUpgrade);
    const int language = GameManager::instance()->GetLaunguageType();
    EXPECT_EQ(seed->itemName->text,
              DataManager::instance()->GetUpgradeItem(UpgradeDef::NinjaSeedUpgrade, 1)->Name[static_cast<size_t>(language)]);
    // The row shows the level on offer and not the one owned: a fresh save owns level 1, so it
    // reads 2, with the abilities of both levels beside each other.
    EXPECT_EQ(seed->itemLevel->text, "2");
    EXPECT_EQ(seed->abilityCurrent->text, "1");
    EXPECT_EQ(seed->abilityNext->text, "2");
    EXPECT_EQ(seed->itemCost->text, "1090");
    EXPECT_TRUE(seed->itemCostgold->activeSelf());
    EXPECT_FALSE(seed->itemCostdia->activeSelf());
    EXPECT_TRUE(Buyable(seed)) << "exactly the price in the wallet";
    EXPECT_FALSE(seed->Icon->sprite->isPlaceholder()) << "the table's icon has a picture";
    // This kind is paid in diamonds and the test has added gold only, so its row shows the other
    // currency mark and stays locked.
    UI_ItemUpgrade* critical = Row(UpgradeDef::NinjaCriticalUpgrade);
    EXPECT_TRUE(critical->itemCostdia->activeSelf());
    EXPECT_FALSE(critical->itemCostgold->activeSelf());
    EXPECT_FALSE(Buyable(critical));
    EXPECT_EQ(critical->abilityUnitNext->text, "%");

    // Levels count from 1 with one table row each, so the number of rows is also the last level.
    const int bossRows = DataManager::instance()->GetUpgradeItemCount(UpgradeDef::AddBossTime);
    GameConfig::instance()->SaveUpgradeLevel(static_cast<int>(UpgradeDef::AddBossTime), bossRows);
    ResManager::instance()->AddRes(ResManager::kDiamond, 1000);
    // The level and the diamonds were changed while the popup was open. Closing and opening it
    // again makes the rows take up both.
    Ui()->ClosePopup();
    RunFor(0.5f);
    Ui()->OnUpgrade();  // opening refreshes every row
    UI_ItemUpgrade* boss = Row(UpgradeDef::AddBossTime);
    EXPECT_EQ(boss->itemLevel->text, Word(WordCode::MaxLevel));
    EXPECT_EQ(boss->itemCost->text, "");
    EXPECT_EQ(boss->abilityNext->text, "");
    EXPECT_FALSE(boss->itemCostgold->activeSelf() || boss->itemCostdia->activeSelf());
    EXPECT_FALSE(Buyable(boss));
    const int diamonds = ResManager::instance()->Diamond;
    // Calls the handler directly, past the disabled button, so it is the handler's own check of
    // the last level that has to stop the purchase.
    boss->OnUpgrade();
    EXPECT_EQ(ResManager::instance()->Diamond, diamonds) << "a maxed row ignores its button";
    EXPECT_TRUE(Buyable(critical)) << "refreshed on opening";
}

TEST_F(UpgradePopupTest, BuyingSavesTheLevelAppliesItAtOnceAndAlertsOrRefusesWithoutPay) {
    GameManager* gm = StartPlaying();
    // 510 gold is exactly the price of level 2 of the seed maximum, so the purchase must go
    // through and leave zero.
    ResManager::instance()->AddRes(ResManager::kGold, 510);
    Ui()->OnUpgrade();
    Row(UpgradeDef::NinjaSeedMaxUpgrade)->OnUpgrade();
    EXPECT_EQ(Gold(), 0) << "exactly the price leaves nothing";
    // The plain 2 is the number of the seed maximum kind, and the 1 used further down is that of
    // the seed kind.
    EXPECT_EQ(GameConfig::instance()->GetUpgradeItemLevel(2), 2);
    EXPECT_EQ(gm->GetMaxSeedCount(), 6);
    // Owning level 2 moves the offer on to level 3, so the row was refreshed by the purchase
    // without the popup being reopened.
    EXPECT_EQ(Row(UpgradeDef::NinjaSeedMaxUpgrade)->itemLevel->text, "3");
    RunFor(0.2f);
    EXPECT_EQ(Ui()->AlertText(), Word(WordCode::UpgradeDone));
    // Lets the first alert run out, so the text read after the next purchase belongs to the
    // refusal.
    RunFor(2.0f);
    Row(UpgradeDef::NinjaSeedUpgrade)->OnUpgrade();  // 1090 gold, none left
    RunFor(0.2f);
    EXPECT_EQ(Ui()->AlertText(), Word(WordCode::PaymentFailed));
    // A refusal must leave both the saved level and the one the running game uses where they were.
    EXPECT_EQ(GameConfig::instance()->GetUpgradeItemLevel(1), 1);
    EXPECT_EQ(gm->GetSeedLevel(), 1);
}

TEST_F(UpgradePopupTest, EachKindTakesEffectTheMomentItIsBought) {
    GameManager* gm = StartPlaying();
    // Enough of both currencies for all twelve purchases, so a failure below points at an effect
    // and not at the price.
    ResManager::instance()->AddRes(ResManager::kGold, 10000000);
    ResManager::instance()->AddRes(ResManager::kDiamond, 10000);
    SkillManager* skills = SkillManager::instance();
    // The effect is read through a function because it has to be asked for after the purchase. A
    // plain value would be taken while the table of cases is built, before anything is bought.
    struct Case {
        UpgradeDef kind;
        std::function<int()> applied;  // the level (or value) the game now uses
        int expect;
    };
    // Gives the figure in the table row of level 2, cut to a whole number, for kinds whose effect
    // is an amount. The other kinds are checked by the level their owner now uses, which is simply
    // 2.
    auto value = [](UpgradeDef k) { return static_cast<int>(DataManager::instance()->GetUpgradeItem(k, 2)->Value); };
    const Case cases[] = {
        {UpgradeDef::NinjaSeedUpgrade, [gm] { return gm->GetSeedLevel(); }, 2},
        {UpgradeDef::NinjaSeedMaxUpgrade, [gm] { return gm->GetMaxSeedCount(); }, value(UpgradeDef::NinjaSeedMaxUpgrade)},
        {UpgradeDef::NinjaPopulationMaxUpgrade, [gm] { return gm->GetNinjaPopMax(); }, value(UpgradeDef::NinjaPopulationMaxUpgrade)},
        {UpgradeDef::NinjaRageUpgrade, [skills] { return skills->RageLevel; }, 2},
        {UpgradeDef::NinjaAccUpgrade, [skills] { return skills->AccLevel; }, 2},
        {UpgradeDef::NinjaCriticalUpgrade, [gm] { return gm->GetCriticalLevel(); }, 2},
        {UpgradeDef::NinjaAttackSpeedUpgrade, [gm] { return gm->GetAttackSpeedLevel(); }, 2},
        {UpgradeDef::GoldRewardUpgrade, [gm] { return gm->GetGoldBonus(); }, value(UpgradeDef::GoldRewardUpgrade)},
        {UpgradeDef::DiamondGetUpgrade, [gm] { return gm->GetDiaBonus(); }, value(UpgradeDef::DiamondGetUpgrade)},
        {UpgradeDef::SeedBoostUpgrade, [skills] { return skills->SeedBoostLevel; }, 2},
        {UpgradeDef::NinjaAttackUp, [gm] { return gm->GetAttackUpLevel(); }, 2},
        {UpgradeDef::AddBossTime, [gm] { return gm->GetBossTimeLevel(); }, 2},
    };
    Ui()->OnUpgrade();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        UI_ItemUpgrade* row = Row(c.kind);
        // Stops the test here if a kind has no row, since the next line would go through a null
        // pointer.
        ASSERT_NE(row, nullptr);
        row->OnUpgrade();
        EXPECT_EQ(GameConfig::instance()->GetUpgradeItemLevel(static_cast<int>(c.kind)), 2);
        EXPECT_EQ(c.applied(), c.expect);
        // Three steps show for each purchase: level 2 saved, level 2 in use, and level 3 offered
        // next.
        EXPECT_EQ(row->itemLevel->text, "3");
    }
    // The labels on the HUD must follow too, without a restart. The population reads 0 of the new
    // maximum, as no ninja has been placed.
    EXPECT_EQ(Ui()->Rage->Count->text, "2");
    EXPECT_EQ(Ui()->Acc->Count->text, "2");
    EXPECT_EQ(Ui()->Population->text, "0/" + std::to_string(value(UpgradeDef::NinjaPopulationMaxUpgrade)));
}

TEST_F(UpgradePopupTest, TheBadgeCountsPayableKindsAndCallsTheArrowOnlyBeforeTheFirstVisit) {
    StartPlaying();
    EXPECT_EQ(UI_ScrollUpgrade::CountEnable(), 0);
    // Sets the badge by hand to zero, which has to hide it and keep the arrow away even though the
    // tutorial step is still open.
    Ui()->SetUpgradeEnableCount(0);
    EXPECT_FALSE(Ui()->UpgradeCount->activeSelf());
    EXPECT_FALSE(Ui()->Tutorial()->TutorialArrowUpgrade->activeSelf()) << "no count, no arrow";

    // A gain recounts through the wallet's hook: all twelve rows, never the single-row focus kind.
    ResManager::instance()->AddRes(ResManager::kGold, 100000000);
    ResManager::instance()->AddRes(ResManager::kDiamond, 100000);
    // The badge is not asked to refresh here, so the 12 can only come from the gains themselves.
    // Both currencies are needed, because some kinds cost diamonds.
    EXPECT_EQ(Ui()->UpgradeCountText->text, "12");
    EXPECT_TRUE(Ui()->UpgradeCount->activeSelf());
    EXPECT_TRUE(Ui()->Tutorial()->TutorialArrowUpgrade->activeSelf());
    // A kind at its last level never counts.
    const int seedRows = DataManager::instance()->GetUpgradeItemCount(UpgradeDef::NinjaSeedUpgrade);
    // Puts the seed kind at its last level, which leaves eleven kinds to pay for. The recount is
    // then asked for directly, as the wallet has not changed.
    GameConfig::instance()->SaveUpgradeLevel(1, seedRows);
    Ui()->SetUpgradeEnableRefresh();
    EXPECT_EQ(Ui()->UpgradeCountText->text, "11");

    Ui()->OnUpgrade();  // the first visit closes tutorial step 2
    EXPECT_FALSE(Ui()->Tutorial()->TutorialArrowUpgrade->activeSelf());
    Ui()->ClosePopup();
    // A count above zero brings the badge back, but the arrow stays hidden because its tutorial
    // step was closed by the visit.
    Ui()->SetUpgradeEnableCount(3);
    EXPECT_TRUE(Ui()->UpgradeCount->activeSelf());
    EXPECT_FALSE(Ui()->Tutorial()->TutorialArrowUpgrade->activeSelf());
}

TEST_F(UpgradePopupTest, TheAchievementBadgeCountsRecordsAtTheirGoalAndNeverACompleteKind) {
    StartPlaying();
    EXPECT_FALSE(Ui()->AchieveCount->activeSelf());
    GameConfig* config = GameConfig::instance();
    // Boss kills: level 1's goal is 1 (the save hook recounts the badge).
    config->SaveAchieveRecord(static_cast<int>(AchieveDef::EnemyBossKill), 1, 1);
    // A record of 1 against a goal of 1 counts, so reaching the goal is enough and it need not be
    // passed.
    EXPECT_EQ(Ui()->AchieveCountText->text, "1");
    EXPECT_TRUE(Ui()->AchieveCount->activeSelf());
    // A kind at its last level is complete, whatever its record.
    const int kinds = DataManager::instance()->GetAchieveItemCount(AchieveDef::GetGold);
    config->SaveAchieveLevel(static_cast<int>(AchieveDef::GetGold), kinds);
    // A record of two thousand million, still within a 32-bit int, would pass a goal easily. The
    // count stays at 1 because the last level is ruled out first.
    config->SaveAchieveRecord(static_cast<int>(AchieveDef::GetGold), 1, 2000000000);
    EXPECT_EQ(Ui()->AchieveCountText->text, "1");
    config->SaveAchieveRecord(static_cast<int>(AchieveDef::EnemyBossKill), 1, 0);
    // With the boss record back at zero nothing is left to claim, so the badge hides and its text
    // goes to 0 instead of keeping the old number.
    Ui()->SetAchieveEnableRefresh();
    EXPECT_FALSE(Ui()->AchieveCount->activeSelf());
    EXPECT_EQ(Ui()->AchieveCountText->text, "0");
}

TEST_F(UpgradePopupTest, TheAdStripIsMirroredOnceForASavedMirroredField) {
    LoadGame();
    engine::Transform* strip = Ui()->AdsParent->transform();
    // The strip's buttons swap places, but every label on it reads forwards: the horizontal
    // scale from the label up through the strip stays positive.
    auto readsForwards = [strip] {
        const auto labels = strip->gameObject()->GetComponentsInChildren<engine::Text>(true);
        EXPECT_FALSE(labels.empty());
        for (engine::Text* label : labels) {
            float x = 1;
            // Multiplies the horizontal scales from the label up to the strip and includes the
            // strip itself before stopping. A strip at -1 with a label or holder at -1 gives 1,
            // which reads forwards, while the strip's flip alone would give -1 and mirrored text.
            for (engine::Transform* t = label->transform(); t; t = t->parent()) {
                x *= t->localScale().x;
                if (t == strip) break;
            }
            if (x <= 0) return false;
        }
        return true;
    };
    EXPECT_FLOAT_EQ(strip->localScale().x, 1);
    EXPECT_TRUE(readsForwards());
    // Each call turns the strip over once, from 1 to -1 and back to 1, and the labels have to be
    // turned along with it each time.
    Ui()->Rotate();
    EXPECT_FLOAT_EQ(strip->localScale().x, -1);
    EXPECT_TRUE(readsForwards()) << "one flip";
    Ui()->Rotate();
    EXPECT_FLOAT_EQ(strip->localScale().x, 1) << "twice restores it";
    EXPECT_TRUE(readsForwards());
    // From here on the direction comes from the saved value, which Init applies, and not from a
    // call to Rotate.
    GameConfig::instance()->SaveNinjaRotate(-1);
    Ui()->Init();
    EXPECT_FLOAT_EQ(strip->localScale().x, -1);
    EXPECT_TRUE(readsForwards());
    // The save still says -1. If Init flipped whatever it found, this second call would turn the
    // strip back to 1, so it has to begin from a known state.
    Ui()->Init();
    EXPECT_FLOAT_EQ(strip->localScale().x, -1) << "Init starts from the unflipped strip";
    EXPECT_TRUE(readsForwards());
    GameConfig::instance()->SaveNinjaRotate(1);
    Ui()->Init();
    EXPECT_FLOAT_EQ(strip->localScale().x, 1);
    EXPECT_TRUE(readsForwards()) << "back to unmirrored after a mirrored Init";
}

TEST_F(UpgradePopupTest, SkillHandlersCloseTheirTutorialStepsEvenWhenNothingCanBePaid) {
    StartPlaying();
    // Both arrows are brought up first, so that finding them hidden at the end is the work of the
    // two handlers.
    Ui()->ShowTutorialArrow(5, true);
    Ui()->ShowTutorialArrow(4, true);
    Ui()->OnRage();
    Ui()->OnAcc();
    EXPECT_EQ(GameConfig::instance()->GetTutorialState(5), 1);
    EXPECT_EQ(GameConfig::instance()->GetTutorialState(4), 1);
    EXPECT_FALSE(Ui()->Tutorial()->TutorialArrowFury->activeSelf());
    EXPECT_FALSE(Ui()->Tutorial()->TutorialArrowAcc->activeSelf());
    // The steps are closed although rage did not start, so a player who taps without being able to
    // pay is not left with an arrow.
    EXPECT_FALSE(SkillManager::instance()->IsRage());
    // There is no skill slot 9, and the call has to return without touching anything.
    Ui()->SetSkillTime(9, 5);  // ignored
    // Slot 2 is the one whose level shows on the Acc button.
    Ui()->SetSkillLevel(2, 7);
    EXPECT_EQ(Ui()->Acc->Count->text, "7");
}

}  // namespace
