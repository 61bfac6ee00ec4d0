// The shop and the HUD ad buttons on the real game scene: rows of the shown items, their faces by
// price type, buying with exactly the price and one short, video items through the ad layer, the
// cool-down saved as wall-clock time across hiding, the background and a restart, and bad records.
#include <string>

#include "data/WordCodes.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "ui/Button_ShopAds.h"
#include "ui/MenuTest.h"
#include "ui/UI_ItemShop.h"
#include "ui/UI_PopupShop.h"
#include "ui/UI_ScrollShop.h"

namespace {

// The helpers find rows by their scene path and use most results without a null check, so the game
// has to be started, and for the rows the shop opened, before they are called. RunFor and
// RunFrames move game time only. The wall clock, from which cool-downs are worked out, moves only
// through WallClock::Advance.
class ShopTest : public menu_test::MenuTest {
protected:
    UI_ScrollShop* list() { return Find("PopupShop/ScrollContents")->GetComponent<UI_ScrollShop>(); }
    // Gives null when the list holds no row of that number, while a found row is used directly by
    // the tests below.
    UI_ItemShop* Row(int idx) {
        engine::GameObject* go = Find("PopupShop/Item_" + std::to_string(idx));
        return go ? go->GetComponent<UI_ItemShop>() : nullptr;
    }
    void Open() {
        ui()->OnShop();
        RunFrames(2);
    }
    void Close() {
        ui()->ClosePopup();
        RunFor(0.3f);
    }
    // Returns the table's own entry and needs a number that exists there. A test that wants an
    // altered item has to copy it first, or it would change the table for the code under test.
    const ShopData& Item(int idx) { return *DataManager::instance()->ShopList.Find(idx); }
    std::string Path(int idx, const char* part) { return "PopupShop/Item_" + std::to_string(idx) + "/" + part; }
    // Restarts the game on the same save store, as a new process would.
    void Restart() {
        // The manager goes before the scene is started again. The saved preferences are left
        // alone, which is what lets a cool-down outlive the restart.
        WeaponManager::ResetInstanceForTests();
        StartPlaying();
    }
};

}  // namespace

TEST_F(ShopTest, ListsTheShownItemsInTableOrderWithTheFaceOfTheirPrice) {
    StartPlaying();
    Open();
    std::vector<int> listed;
    // The numbers are collected in list order, so the one comparison below checks the selection,
    // the order and the absence of duplicates together.
    for (const auto& row : list()->itemList) listed.push_back(row->ShopInfo->Idx);
    EXPECT_EQ(listed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "items 9 and 10 have Show 0";
    struct Face {
        int idx;
        bool dia, gold, video;
        std::string label, cost;
    };
    const std::string buy = Word(WordCode::ButtonBuy);
    // One item for each kind of price: 3 costs 20 diamonds, 6 costs 50000 gold, and 1 is paid with
    // a video and so shows neither a label nor a cost.
    for (const Face& f : {Face{3, true, false, false, buy, "20"}, Face{6, false, true, false, buy, "50000"},
                          Face{1, false, false, true, "", ""}}) {
        SCOPED_TRACE(f.idx);
        EXPECT_EQ(Active(Path(f.idx, "OnBuyItem/itemCostdia")), f.dia);
        EXPECT_EQ(Active(Path(f.idx, "OnBuyItem/itemCostgold")), f.gold);
        EXPECT_EQ(Active(Path(f.idx, "OnBuyItem/itemCost_Add")), f.video);
        EXPECT_EQ(Text(Path(f.idx, "OnBuyItem/cooltime")), f.label);
        EXPECT_EQ(Text(Path(f.idx, "OnBuyItem/itemCost")), f.cost);
        EXPECT_EQ(Text(Path(f.idx, "desc")), Item(f.idx).Name[1]);
    }
}

TEST_F(ShopTest, AGoldItemSellsForExactlyItsPriceAndNotForOneLess) {
    StartPlaying();
    // Item 6: ten diamonds for 50000 gold, no cool-down.
    SetWallet(49999, 0);
    Open();
    TapObject(Path(6, "OnBuyItem"));
    EXPECT_EQ(NextAlert(), Word(WordCode::PaymentFailed));
    EXPECT_EQ(ResManager::instance()->Gold, 49999);
    EXPECT_EQ(ResManager::instance()->Diamond, 0);
    // Lets the refusal's alert pass, so that the next alert read belongs to the second tap.
    RunFor(2);
    SetWallet(50000, 0);
    TapObject(Path(6, "OnBuyItem"));
    EXPECT_EQ(NextAlert(), Word(WordCode::Done));
    EXPECT_EQ(ResManager::instance()->Gold, 0);
    EXPECT_EQ(ResManager::instance()->Diamond, 10);
    // The default of -1 tells a saved zero apart from a wallet that was not saved at all.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold", -1), 0);
    EXPECT_TRUE(Row(6)->enable) << "no cool-down: buyable again at once";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ShopItemTime_6"));
}

TEST_F(ShopTest, AVideoItemStartsItsCoolDownWhichSurvivesARestart) {
    StartPlaying();
    SetWallet(0, 0);
    Open();
    TapObject(Path(1, "OnBuyItem"));  // ten diamonds for a video, 600 s cool-down
    EXPECT_FALSE(Row(1)->enable) << "no second request while the video plays";
    // Long enough for the scripted video to play and pay. The row was already locked before this,
    // straight after the tap.
    RunFor(2.5f);
    EXPECT_EQ(ResManager::instance()->Diamond, 10);
    // The time is saved as whole seconds counted from kUnixAt2000. It equals the start clock
    // exactly, because the 2.5 s just run did not move the wall clock.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShopItemTime_1", 0),
              static_cast<int>(menu_test::kStartClock - engine::WallClock::kUnixAt2000));
    EXPECT_EQ(Text(Path(1, "OnBuyItem/cooltime")), "599") << "counting down from 600";
    EXPECT_FALSE(Active(Path(1, "OnBuyItem/itemCost_Add")));
    EXPECT_FALSE(Find(Path(1, "OnBuyItem"))->GetComponent<engine::Button>()->interactable);
    TapObject(Path(1, "OnBuyItem"));
    // Waits about as long as the first purchase took, so a second video would have paid by now and
    // made the diamonds 20.
    RunFor(2);
    EXPECT_EQ(ResManager::instance()->Diamond, 10) << "not buyable while it cools down";

    // 100 s later, a new process: the row resumes at about 500 when the shop is next shown.
    engine::WallClock::Advance(100);
    Restart();
    Open();
    // 600 less the 100 s on the wall clock is 500, and the two frames run by Open take it just
    // below that, which reads as 499.
    EXPECT_EQ(Text(Path(1, "OnBuyItem/cooltime")), "499");
    EXPECT_FALSE(Row(1)->enable);
}

TEST_F(ShopTest, ARowWhoseCoolDownRanOutWhileHiddenIsBuyableOnTheNextShowing) {
    StartPlaying();
    Open();
    TapObject(Path(8, "OnBuyItem"));  // a video with a 60 s cool-down
    RunFor(2.5f);
    // Without a running cool-down here the checks after the second opening would pass for no
    // reason.
    ASSERT_FALSE(Row(8)->enable);
    Close();
    // Twice the 60 s pass while the popup is closed. No game time runs with them, so the row can
    // only learn of it by working out its remaining time again when it is shown.
    engine::WallClock::Advance(120);
    Open();
    EXPECT_TRUE(Row(8)->enable);
    EXPECT_TRUE(Active(Path(8, "OnBuyItem/itemCost_Add")));
    EXPECT_TRUE(Find(Path(8, "OnBuyItem"))->GetComponent<engine::Button>()->interactable);
}

TEST_F(ShopTest, BackFromTheBackgroundACountdownJumpsToTheWallClock) {
    StartPlaying();
    Open();
    TapObject(Path(2, "OnBuyItem"));  // gold for a video, 300 s cool-down
    RunFor(2.5f);
    engine::App::SetApplicationPaused(true);
    // The clock moves between pause and resume, as it would for an app in the background. 300 less
    // 200 leaves 100, and the frames after the resume bring the text to 99. A countdown fed by
    // frames alone would still stand near 300.
    engine::WallClock::Advance(200);
    engine::App::SetApplicationPaused(false);
    RunFrames(2);
    EXPECT_EQ(Text(Path(2, "OnBuyItem/cooltime")), "99");
}

TEST_F(ShopTest, SavedTimesInTheFutureOrBelowZeroNeverLockAnItemForLonger) {
    // Loading is enough, since RemainingCoolTime is static and needs the table and the saved time
    // but no row.
    LoadGame();
    const int now = static_cast<int>(menu_test::kStartClock - engine::WallClock::kUnixAt2000);
    struct Case {
        int saved;
        int remaining;
    };
    // With a cool-down of 600 s, a time 5000 s ahead is cut to the full 600, a negative one counts
    // as run out, one 700 s old has run out, and one 100 s old leaves 500.
    for (const Case& c : {Case{now + 5000, 600}, Case{-7, 0}, Case{now - 700, 0}, Case{now - 100, 500}}) {
        SCOPED_TRACE(c.saved);
        engine::PlayerPrefs::SetInt("ShopItemTime_1", c.saved);
        // A new capture for each case keeps a warning from an earlier case out of this one's
        // check, which also demands that the two plausible times log nothing.
        engine::LogCapture log;
        EXPECT_EQ(UI_ItemShop::RemainingCoolTime(Item(1)), c.remaining);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "Shop item 1"), c.saved < 0 || c.saved > now);
    }
}

TEST_F(ShopTest, AfterTheClockWentBackTheCoolDownRunsFromNowAndNotFromTheSavedTime) {
    StartPlaying();
    const int now = UI_ItemShop::Now();
    GameConfig::instance()->SaveShopItemTime(1, now + 5000);
    // Asking for the remaining time also repairs the saved one, so this call has to come before
    // the check of what is stored.
    EXPECT_EQ(UI_ItemShop::RemainingCoolTime(Item(1)), 600);
    EXPECT_EQ(GameConfig::instance()->GetShopItemTime(1), now) << "the time from the future is replaced by now";
    // Every later look, a resume among them, counts down from there.
    engine::WallClock::Advance(100);
    EXPECT_EQ(UI_ItemShop::RemainingCoolTime(Item(1)), 500);
    Open();
    engine::App::SetApplicationPaused(true);
    engine::WallClock::Advance(200);
    engine::App::SetApplicationPaused(false);
    RunFrames(2);
    // 600 less 100 before the opening and 200 in the background leaves 300, shown as 299 after two
    // frames. Had the time from the future been kept, this would still read close to 600.
    EXPECT_EQ(Text(Path(1, "OnBuyItem/cooltime")), "299");
}

TEST_F(ShopTest, AnItemOfUnknownPriceOrGrantIsLoggedAndNeitherChargedNorGranted) {
    StartPlaying();
    SetWallet(1000, 1000);
    Open();
    // Both are copies with one field changed each, so the table entry stays intact and each error
    // can be put down to a single cause.
    ShopData badPrice = Item(3);
    badPrice.Pricetype = 5;
    ShopData badGrant = Item(3);
    badGrant.ItemType = static_cast<ShopItemType>(4);
    for (ShopData* bad : {&badPrice, &badGrant}) {
        engine::LogCapture log;
        // Binds the existing row to the bad item, and the error is expected from this call, before
        // any tap.
        Row(3)->SetInfo(list(), bad);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Table_Shop.csv item 3"));
        TapObject(Path(3, "OnBuyItem"));
        RunFor(0.5f);
        EXPECT_EQ(ResManager::instance()->Gold, 1000);
        EXPECT_EQ(ResManager::instance()->Diamond, 1000);
    }
    // The rest of the list still sells.
    TapObject(Path(4, "OnBuyItem"));
    // Item 4 costs 100 diamonds, so 900 also shows that the two bad items took nothing from the
    // 1000.
    EXPECT_EQ(ResManager::instance()->Diamond, 900);
}

TEST_F(ShopTest, AnAdButtonAsksThenPaysAndCountsItsCoolDownAcrossARestart) {
    StartPlaying();
    SetWallet(0, 0);
    Button_ShopAds* ads = ui()->Ads1.get();
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(ads->ShopInfo, nullptr);
    EXPECT_EQ(ads->ShopInfo->Idx, 9) << "bound to an item the shop does not list";
    EXPECT_EQ(Text("Ads1/RewardAmount"), "5");
    EXPECT_EQ(Text("Ads1/cooltime"), "");
    TapObject("Ads1/OnBuyItem");
    EXPECT_EQ(ui()->currentPopup(), ui()->PopupCheckAds.get());
    EXPECT_EQ(Text("PopupCheckAds/desc"), Word(WordCode::AdsDiamondQuestion));
    TapObject("PopupCheckAds/OnClose");
    // The same wait that lets an accepted video pay further down, so zero diamonds here means that
    // none was started.
    RunFor(2.5f);
    EXPECT_EQ(ResManager::instance()->Diamond, 0) << "declined: nothing";
    TapObject("Ads1/OnBuyItem");
    TapObject("PopupCheckAds/OnOk");
    RunFor(2.5f);
    EXPECT_EQ(ResManager::instance()->Diamond, 5);
    EXPECT_TRUE(Active("AdsReward"));
    EXPECT_EQ(Text("AdsReward/rewardAmount"), "5");
    EXPECT_EQ(Text("Ads1/cooltime"), "599s");
    EXPECT_FALSE(Find("Ads1/OnBuyItem")->GetComponent<engine::Button>()->interactable);

    // A second set-up while it counts keeps one countdown (two would count twice as fast), from
    // the wall-clock value (the test's clock stands still).
    ads->SetInit();
    RunFor(1);
    // The set-up starts again from 600 because the wall clock has not moved, and one second of a
    // single countdown gives 599. Two countdowns would give about 598.
    EXPECT_NEAR(ads->coolTimesecond, 599, 0.05);
    EXPECT_EQ(Text("Ads1/cooltime"), "599s");

    engine::WallClock::Advance(100);
    Restart();
    RunFrames(1);
    // The button counts from the start of the scene, so the seconds run by StartPlaying come off
    // the 500 as well. A shop row takes its value only when the popup opens.
    EXPECT_EQ(Text("Ads1/cooltime"), "497s") << "about 500 s at once after the restart";
}

TEST_F(ShopTest, AnAdButtonBoundToAMissingItemIsLoggedAndDoesNothing) {
    StartPlaying();
    Button_ShopAds* ads = ui()->Ads2.get();
    // The button already had its item from the scene, so the set-up below must also drop that old
    // binding and leave ShopInfo null.
    ads->ShopItemCode = 999;
    {
        engine::LogCapture log;
        ads->SetInit();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no item 999"));
    }
    EXPECT_EQ(ads->ShopInfo, nullptr);
    TapObject("Ads2/OnBuyItem");
    EXPECT_FALSE(ui()->currentPopup());
}

TEST_F(ShopTest, NoVideoWithinFiveSecondsShowsThatThenTheFailedPurchase) {
    // A load that never answers within the wait.
    ads::ScriptedAds::Timing slow;
    slow.loadSeconds = 30;
    // The slow backend has to be in place before the game starts, so that the whole run uses it.
    ads::AdBackend::Use(std::make_unique<ads::ScriptedAds>(slow));
    StartPlaying();
    SetWallet(0, 0);
    Open();
    TapObject(Path(1, "OnBuyItem"));
    // Stops between the two alerts: after the five-second wait has ended and before the purchase
    // reports its failure, which is on show 0.3 s later.
    RunFor(5.7f);
    EXPECT_EQ(ui()->AlertText(), Word(WordCode::NoVideo));
    RunFor(0.3f);
    EXPECT_EQ(ui()->AlertText(), Word(WordCode::PaymentFailed));
    EXPECT_EQ(ResManager::instance()->Diamond, 0);
    // A failed video must release the row and save no time, otherwise the player would wait out a
    // cool-down without having been paid.
    EXPECT_TRUE(Row(1)->enable);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ShopItemTime_1"));
}
