// The book and the new-ninja popup on the real game scene: known entries and silhouettes from the
// levels reached, the video for a seed of the lower half, the tabs, and the popup a fusion into a
// new level opens, which counts down and pays one diamond.
#include <string>

#include "content/Content.h"
#include "content/GameState.h"
#include "data/WordCodes.h"
#include "engine/core/Input.h"
#include "services/AdsTestSupport.h"
#include "ui/MenuTest.h"
#include "ui/UI_ItemBook.h"
#include "ui/UI_PopupBook.h"
#include "ui/UI_ScrollBook.h"

namespace {

// Plays the book and the new-ninja popup as a player would, on a game whose progress is written to
// PlayerPrefs first. The saved keys have to be in place before StartPlaying, since the expected
// entries follow from the levels the game starts with. The book tests then open the popup and
// compare its two entry lists with the data tables. The fusion tests start with a pair of equal
// ninjas, drag one onto the other and check which popup, record and payment result.
class BookTest : public menu_test::MenuTest {
protected:
    UI_ScrollBook* list() { return Find("PopupBook/ScrollContents")->GetComponent<UI_ScrollBook>(); }
    void Open() {
        ui()->OnBook();
        RunFrames(2);
    }
    // A silhouette is the entry's own image tinted opaque black, so the colour has to match
    // exactly, alpha included.
    bool Black(const engine::Handle<UI_ItemBook>& e) { return e->item->color == engine::Color{0, 0, 0, 1}; }
    bool Video(const engine::Handle<UI_ItemBook>& e) { return e->AdsButton->activeSelf(); }
    // Two saved ninjas of `level` side by side, then the game started.
    // (The highest level reached is that of the highest saved ninja.)
    void StartWithPair(int level, const std::string& others = "") {
        const std::string lv = std::to_string(level);
        // For level 2 the key becomes 1:2:-3.5:0&2:2:-3.5:-2& with the extra records appended as
        // they are, so those must end in & too.
        engine::PlayerPrefs::SetString("Ninja", "1:" + lv + ":-3.5:0&2:" + lv + ":-3.5:-2&" + others);
        StartPlaying();
    }
    void DragNinja(int from, int to) {
        std::string error;
        auto positions = content::NinjaScreenPositions(from, to, error);
        // A failed assertion leaves only this helper; the calling test goes on and fails at its
        // own checks.
        ASSERT_TRUE(positions.has_value()) << error;
        auto [a, b] = *positions;
        engine::Input::InjectMouseButton(0, true, a);
        RunFrames(1);
        for (int i = 1; i <= 6; ++i) {
            // The cast keeps the fraction: in whole numbers i / 6 would stay 0 until the last
            // step. At i = 3 the pointer is halfway, and the frame after each move lets the game
            // see the drag pass by.
            engine::Input::InjectMouseMove(a + (b - a) * (static_cast<float>(i) / 6));
            RunFrames(1);
        }
        engine::Input::InjectMouseButton(0, false, b);
        RunFrames(2);
    }
};

}  // namespace

TEST_F(BookTest, KnownEntriesAndVideosFollowTheHighestLevelsReached) {
    struct Case {
        int maxNinja, enemy;
    };
    // A highest level of 1 gives 1 / 2 = 0, so no entry offers a video. With 6 it is 3, so entries
    // 0 to 2 offer one while 0 to 5 are known.
    for (const Case& c : {Case{1, 1}, Case{6, 3}}) {
        SCOPED_TRACE(c.maxNinja);
        engine::PlayerPrefs::SetString("Ninja", "1:" + std::to_string(c.maxNinja) + ":-3.5:0&");
        engine::PlayerPrefs::SetInt("Enemy", c.enemy);
        StartPlaying();
        ASSERT_EQ(config()->GetMaxNinjaLv(), c.maxNinja);
        Open();
        ASSERT_EQ(list()->itemListNinja.size(), DataManager::instance()->NinjaList.size());
        ASSERT_EQ(list()->itemListEnemy.size(), DataManager::instance()->EnemyList.size());
        for (const auto& e : list()->itemListNinja) {
            // Entries count from 0 and levels from 1, so the entry of the highest level reached is
            // the last one that passes.
            const bool known = e->itemIdx < c.maxNinja;
            EXPECT_EQ(Black(e), !known) << e->itemIdx;
            EXPECT_EQ(e->desc->text, known ? e->dataNinja->Name[1] : "?") << e->itemIdx;
            EXPECT_EQ(Video(e), e->itemIdx < c.maxNinja / 2) << e->itemIdx;
            EXPECT_TRUE(e->gameObject()->activeSelf());
        }
        // The enemy entries are checked only after the tap because they must be active by then,
        // and the ninja entries hidden in their place.
        TapObject("PopupBook/OnTabEnemy");
        for (const auto& e : list()->itemListEnemy) {
            const bool known = e->itemIdx < c.enemy;
            EXPECT_EQ(Black(e), !known) << e->itemIdx;
            EXPECT_EQ(e->desc->text, known ? e->dataEnemy->DataBoss->Name[1] : "?") << e->itemIdx;
            EXPECT_FALSE(Video(e));
            EXPECT_TRUE(e->gameObject()->activeSelf());
        }
        for (const auto& e : list()->itemListNinja) EXPECT_FALSE(e->gameObject()->activeSelf());
        // The framework sets up once per test, so the second case gets its fresh game by hand. The
        // last pass ends with a set-up fixture, which the framework's own teardown then expects.
        TearDown();
        SetUp();
    }
}

TEST_F(BookTest, TheEnemyTabShowsWhatTheLastRefreshSawUntilTheBookIsOpenedAgain) {
    StartPlaying();
    Open();
    // Level 4 makes entry 2 known, as 2 < 4, but it is saved after Open has filled the lists, so
    // the tab still shows the question mark.
    config()->SaveEnemyLevel(4);
    TapObject("PopupBook/OnTabEnemy");
    EXPECT_EQ(list()->itemListEnemy[2]->desc->text, "?") << "the tab does not refresh";
    ui()->CloseBookPopup();
    RunFor(0.3f);
    Open();
    EXPECT_NE(list()->itemListEnemy[2]->desc->text, "?");
}

TEST_F(BookTest, AWatchedVideoClosesTheBookAndPlacesASeedOfThatLevel) {
    engine::PlayerPrefs::SetString("Ninja", "1:6:-3.5:0&");
    StartPlaying();
    const int before = GameManager::instance()->GetNinjaCount();
    Open();
    // With a highest level of 6, entry 2 is the last that still has a video button.
    TapObject("PopupBook/Item_2/OnAdsItem");
    RunFor(2.5f);
    EXPECT_FALSE(ui()->PopupBook->activeSelf());
    EXPECT_FALSE(GameManager::instance()->IsPause());
    ASSERT_EQ(GameManager::instance()->GetNinjaCount(), before + 1);
    const auto ninjas = content::GameSection()["ninjas"];
    EXPECT_EQ(ninjas.back()["level"], 3) << "entry 2 is ninja level 3";

    // A skipped video keeps the book open and says there was none.
    sdk->SetMode("skip");
    Open();
    TapObject("PopupBook/Item_0/OnAdsItem");
    RunFor(1.5f);
    EXPECT_TRUE(ui()->PopupBook->activeSelf());
    EXPECT_EQ(ui()->AlertText(), Word(WordCode::NoVideo));
    EXPECT_EQ(GameManager::instance()->GetNinjaCount(), before + 1);
}

TEST_F(BookTest, AFusionIntoANewLevelGreetsItAndPaysOneDiamondAfterThreeSeconds) {
    // Two ninjas of level 2 fuse into level 3, one above anything saved, which is what opens the
    // popup.
    StartWithPair(2);
    SetWallet(0, 0);
    DragNinja(1, 2);
    ASSERT_EQ(ui()->currentPopup(), ui()->PopupNewNinja.get());
    EXPECT_TRUE(GameManager::instance()->IsPause());
    EXPECT_EQ(Text("PopupNewNinja/NinjaName"), DataManager::instance()->GetNinjaInfo(3)->Name[1]);
    EXPECT_EQ(Text("PopupNewNinja/DiaCount"), "1");
    EXPECT_TRUE(Active("NewBook") || !ui()->NewBook);
    EXPECT_EQ(config()->GetAchieveItemRecord(3), 3) << "the unlock record";
    EXPECT_EQ(Text("PopupNewNinja/Timer"), "3");
    RunFor(1.0f);
    EXPECT_EQ(Text("PopupNewNinja/Timer"), "2");
    // Three seconds have now passed and the label is at 0, yet the popup is still up and unpaid;
    // the payment comes with the closing just after.
    RunFor(2.0f);
    EXPECT_EQ(Text("PopupNewNinja/Timer"), "0");
    EXPECT_EQ(ResManager::instance()->Diamond, 0);
    RunFor(0.15f);
    EXPECT_EQ(ResManager::instance()->Diamond, 1) << "closed after about 3.1 s";
    EXPECT_FALSE(ui()->currentPopup());
    // The longer wait would show a countdown that kept running after the close and paid again.
    RunFor(5);
    EXPECT_EQ(ResManager::instance()->Diamond, 1) << "once";
}

TEST_F(BookTest, AFusionIntoALevelReachedBeforeOpensNothing) {
    engine::PlayerPrefs::SetString("AchieveRecord", "3:5&");
    // The third ninja and the saved record are both at level 5, so the level 3 made by the fusion
    // is nothing new. Three ninjas less the one used up leave two.
    StartWithPair(2, "3:5:-2:-4&");
    DragNinja(1, 2);
    EXPECT_FALSE(ui()->currentPopup());
    EXPECT_EQ(GameManager::instance()->GetNinjaCount(), 2);
    EXPECT_EQ(config()->GetAchieveItemRecord(3), 5) << "a level below the record leaves it";
}
