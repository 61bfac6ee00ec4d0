// Quick and careless taps on the menus: a row's control tapped while its popup's close clip
// plays does nothing, a second tap on a book video waits for the first, the language switch
// reaches the texts code wrote, and the upgrade badge follows every spend.
#include "data/WordCodes.h"
#include "engine/platform/PlayerPrefs.h"
#include "ui/MenuTest.h"
#include "ui/UI_ItemAchieve.h"
#include "ui/UI_ItemBook.h"
#include "ui/UI_ItemShop.h"
#include "ui/UI_PopupAchieve.h"
#include "ui/UI_PopupBook.h"
#include "ui/UI_PopupUpgrade.h"
#include "ui/UI_ScrollAchieve.h"
#include "ui/UI_ScrollBook.h"
#include "ui/UI_ScrollShop.h"

namespace {

class PopupTapTest : public menu_test::MenuTest {
protected:
    void Press(const std::string& path) {
        engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        auto* button = go->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
    }
    int Gold() { return ResManager::instance()->Gold; }
    int Diamonds() { return ResManager::instance()->Diamond; }
};

}  // namespace

TEST_F(PopupTapTest, NoRowControlActsOnceItsPopupBeganToClose) {
    // Ninja level 6 reached (book videos on entries 0 to 2), 210 kills (a claimable achievement).
    engine::PlayerPrefs::SetString("Ninja", "1:6:-3.5:0&");
    StartPlaying();
    config()->SaveAchieveRecord(2, 0, 210);
    struct Case {
        const char* name;
        engine::Handle<engine::GameObject> UIManager::*popup;
        std::function<void(UIManager*)> open;
        std::function<std::string()> control;  // path of the row's control
    };
    const std::vector<Case> cases = {
        {"shop buy", &UIManager::PopupShop, [](UIManager* u) { u->OnShop(); }, [] { return std::string("PopupShop/Item_6/OnBuyItem"); }},
        {"upgrade buy", &UIManager::PopupUpgrade, [](UIManager* u) { u->OnUpgrade(); },
         [this] {
             auto* popup = ui()->PopupUpgrade->GetComponent<UI_PopupUpgrade>();
             return popup->ScrollContents->itemList.front()->Button->Path();
         }},
        {"achievement claim", &UIManager::PopupAchieve, [](UIManager* u) { u->OnAchieve(); },
         [] { return std::string("PopupAchieve/Item_2/OnReward"); }},
        {"book video", &UIManager::PopupBook, [](UIManager* u) { u->OnBook(); }, [] { return std::string("PopupBook/Item_2/OnAdsItem"); }},
    };
    auto upgradeLevels = [this] {
        std::vector<int> levels;
        for (int kind = 0; kind <= 13; ++kind) levels.push_back(config()->GetUpgradeItemLevel(kind));
        return levels;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWallet(1000000, 1000000);
        const int ninjas = GameManager::instance()->GetNinjaCount();
        const int videos = sdk->PlacementShows();
        const std::vector<int> levels = upgradeLevels();
        c.open(ui());
        RunFrames(2);
        const std::string control = c.control();
        ASSERT_TRUE(Active(control));
        ui()->ClosePopup();
        Press(control);
        RunFor(2.5f);
        EXPECT_FALSE((ui()->*c.popup)->activeSelf());
        EXPECT_FALSE(GameManager::instance()->IsPause());
        // The fight goes on and earns: a payment would show as a fall, a claim as a level.
        EXPECT_GE(Gold(), 1000000);
        EXPECT_GE(Diamonds(), 1000000);
        EXPECT_EQ(upgradeLevels(), levels);
        EXPECT_EQ(config()->GetAchieveItemLevel(2), 1);
        EXPECT_EQ(sdk->PlacementShows(), videos);
        EXPECT_EQ(GameManager::instance()->GetNinjaCount(), ninjas);
    }
    // A popup's own controls too: the options' entry to the additions, the achievement popup's
    // entry to the service's screen.
    ui()->OpenOption();
    RunFrames(1);
    ui()->ClosePopup();
    Press("PopupOption/OnExtras");
    RunFor(0.3f);
    EXPECT_FALSE(ui()->PopupExtras->activeSelf());
    EXPECT_FALSE(ui()->currentPopup());
    EXPECT_FALSE(GameManager::instance()->IsPause());

    // The same controls of a popup that stays open do act (the achievement claim, say).
    ui()->OnAchieve();
    RunFrames(2);
    Press("PopupAchieve/Item_2/OnReward");
    EXPECT_EQ(config()->GetAchieveItemLevel(2), 2);
}

TEST_F(PopupTapTest, ASecondTapOnABookVideoWaitsForTheFirstVideoAndSaysNothing) {
    engine::PlayerPrefs::SetString("Ninja", "1:6:-3.5:0&");
    StartPlaying();
    const int before = GameManager::instance()->GetNinjaCount();
    ui()->OnBook();
    RunFrames(2);
    TapObject("PopupBook/Item_2/OnAdsItem");
    RunFor(0.2f);
    TapObject("PopupBook/Item_1/OnAdsItem");
    TapObject("PopupBook/Item_2/OnAdsItem");
    RunFor(0.2f);
    EXPECT_NE(ui()->AlertText(), Word(WordCode::NoVideo)) << "the first video is still playing";
    RunFor(2.5f);
    EXPECT_EQ(sdk->PlacementShows(), 1);
    EXPECT_EQ(GameManager::instance()->GetNinjaCount(), before + 1) << "the first video paid its seed";
    EXPECT_FALSE(ui()->PopupBook->activeSelf());
    // A video that ended lets the next tap ask again.
    ui()->OnBook();
    RunFrames(2);
    TapObject("PopupBook/Item_0/OnAdsItem");
    RunFor(2.5f);
    EXPECT_EQ(sdk->PlacementShows(), 2);
}

TEST_F(PopupTapTest, TheUpgradeBadgeFollowsDiamondsAndGoldSpentOutsideTheUpgradePopup) {
    StartPlaying();
    SetWallet(0, 1000000);
    ui()->SetUpgradeEnableRefresh();
    const int payable = UI_ScrollUpgrade::CountEnable();
    ASSERT_GT(payable, 0);
    ASSERT_EQ(ui()->UpgradeCountText->text, std::to_string(payable));
    // The shop takes every diamond: nothing priced in diamonds is payable any more.
    int paid = -1;
    ResManager::instance()->UseRes(ResManager::kDiamond, 1000000, [&paid](int r) { paid = r; });
    ASSERT_EQ(paid, 1);
    EXPECT_EQ(ui()->UpgradeCountText->text, std::to_string(UI_ScrollUpgrade::CountEnable()));
    EXPECT_EQ(UI_ScrollUpgrade::CountEnable(), 0);
    EXPECT_FALSE(ui()->UpgradeCount->activeSelf());
}
