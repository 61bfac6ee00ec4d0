// The menus played through: a fight long enough to claim an achievement, one shop item of each
// price type (the video one watched), a restart with the wall clock moved on that finds the
// cool-down still running, the book's seed for a video and a fusion into a new level; the state
// document shows every change saved. Screenshots of each popup go to $SR_MENU_SHOTS when set.
// The runner's side: an ad button's video and its cool-down across a restart with `clock`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/StateDump.h"
#include "battle/WeaponManager.h"
#include "content/Content.h"
#include "data/WordCodes.h"
#include "engine/platform/Display.h"
#include "engine/core/Input.h"
#include "support/RunGame.h"
#include "ui/MenuTest.h"

using testing_support::ObjectAt;
using testing_support::RunGame;
using testing_support::ScratchDir;

namespace {

class MenuScenario : public menu_test::MenuTest {
protected:
    void Shot(const std::string& name) {
        const char* shots = std::getenv("SR_MENU_SHOTS");
        if (!shots) return;
        RunFrames(1);
        engine::Display* display = engine::Display::Current();
        ASSERT_NE(display, nullptr);
        EXPECT_TRUE(display->Screenshot((std::filesystem::path(shots) / (name + ".png")).string()));
    }
    void DragNinja(int from, int to) {
        std::string error;
        auto positions = content::NinjaScreenPositions(from, to, error);
        ASSERT_TRUE(positions.has_value()) << error;
        auto [a, b] = *positions;
        engine::Input::InjectMouseButton(0, true, a);
        RunFrames(1);
        for (int i = 1; i <= 6; ++i) {
            engine::Input::InjectMouseMove(a + (b - a) * (static_cast<float>(i) / 6));
            RunFrames(1);
        }
        engine::Input::InjectMouseButton(0, false, b);
        RunFrames(2);
    }
    void Close() {
        ui()->ClosePopup();
        RunFor(0.3f);
    }
};

}  // namespace

TEST_F(MenuScenario, ClaimBuyRestartAndTakeASeedFromTheBook) {
    engine::PlayerPrefs::SetString("Ninja", "1:3:-3.5:0&2:3:-3.5:-2&3:1:-2:-4&");
    engine::PlayerPrefs::SetInt("Gold", 60000);
    engine::PlayerPrefs::SetInt("Diamond", 30);
    StartPlaying();
    RunFor(45);  // the first wave and its boss fall
    ASSERT_EQ(config()->GetAchieveItemRecord(1), 1);

    // The achievement of the level-1 boss: five diamonds.
    ui()->OnAchieve();
    RunFrames(2);
    ASSERT_TRUE(Active("PopupAchieve/Item_1/OnReward"));
    Shot("achieve");
    const int diamonds = ResManager::instance()->Diamond;
    TapObject("PopupAchieve/Item_1/OnReward");
    EXPECT_EQ(ResManager::instance()->Diamond, diamonds + 5);
    Close();

    // One item of each price type: diamonds, gold, a watched video.
    const int gold = ResManager::instance()->Gold;
    ui()->OnShop();
    RunFrames(2);
    TapObject("PopupShop/Item_3/OnBuyItem");  // 3000 gold for 20 diamonds
    TapObject("PopupShop/Item_6/OnBuyItem");  // 10 diamonds for 50000 gold
    EXPECT_EQ(ResManager::instance()->Gold, gold + 3000 - 50000);
    EXPECT_EQ(ResManager::instance()->Diamond, diamonds + 5 - 20 + 10);
    TapObject("PopupShop/Item_1/OnBuyItem");  // 10 diamonds for a video
    RunFor(2.5f);
    EXPECT_EQ(ResManager::instance()->Diamond, diamonds + 5 - 20 + 10 + 10);
    EXPECT_FALSE(Find("PopupShop/Item_1/OnBuyItem")->GetComponent<engine::Button>()->interactable);
    Shot("shop_cooldown");
    Close();

    // A new process 100 s later: the row picks its countdown up from the saved time.
    engine::WallClock::Advance(100);
    WeaponManager::ResetInstanceForTests();
    StartPlaying();
    ui()->OnShop();
    RunFrames(2);
    EXPECT_EQ(Text("PopupShop/Item_1/OnBuyItem/cooltime"), "499");
    Close();

    // The book: ninja level 1 (entry 0) is in the lower half of the levels reached.
    ui()->OnBook();
    RunFrames(2);
    Shot("book");
    TapObject("PopupBook/OnTabEnemy");
    Shot("book_enemies");
    TapObject("PopupBook/OnTabNinja");
    const int ninjas = GameManager::instance()->GetNinjaCount();
    TapObject("PopupBook/Item_0/OnAdsItem");
    RunFor(2.5f);
    EXPECT_EQ(GameManager::instance()->GetNinjaCount(), ninjas + 1);
    EXPECT_FALSE(ui()->PopupBook->activeSelf());

    // Two level-3 ninjas fuse into level 4, reached for the first time.
    DragNinja(1, 2);
    ASSERT_EQ(ui()->currentPopup(), ui()->PopupNewNinja.get());
    RunFor(0.3f);
    Shot("new_ninja");
    RunFor(3.2f);

    const engine::Json doc = app::BuildStateDocument();
    const auto& prefs = doc["prefs"];
    EXPECT_EQ(prefs["Achieve"], "1:2&");
    EXPECT_NE(prefs["AchieveRecord"].get<std::string>().find("3:4"), std::string::npos) << "unlocked level 4";
    EXPECT_EQ(prefs["ShopItemTime_1"], static_cast<int>(menu_test::kStartClock - engine::WallClock::kUnixAt2000));
    EXPECT_EQ(prefs["Gold"], ResManager::instance()->Gold);
    EXPECT_EQ(prefs["Diamond"], ResManager::instance()->Diamond);
    bool bookRow = false;
    for (const auto& o : doc["objects"])
        if (o["path"].get<std::string>().find("PopupBook") != std::string::npos &&
            o["path"].get<std::string>().find("Item_0/desc") != std::string::npos)
            bookRow = true;
    EXPECT_TRUE(bookRow) << "the book's rows are in the document";
}

TEST(MenuRunner, AnAdButtonsVideoPaysAndItsCoolDownResumesAfterARestartWithTheClockMoved) {
    auto dir = ScratchDir("ad-button");
    auto first = RunGame(dir,
                         "ads watch\nwait 2\ntap-object Logo/GameStart\nwait 1.5\n"
                         "tap-object Ads2/OnBuyItem\nframes 2\ndump DUMP.asked\n"
                         "tap-object PopupCheckAds/OnOk\nwait 3\ndump DUMP\n",
                         "--seed 1");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto asked = nlohmann::json::parse(std::ifstream(dir / "dump.json.asked"));
    EXPECT_EQ(asked["game"]["currentPopup"], "PopupCheckAds");
    EXPECT_EQ(first.dump["game"]["gold"], 2000);
    EXPECT_GT(first.dump["prefs"]["ShopItemTime_10"].get<int>(), 0);
    const std::string left = ObjectAt(first.dump, "Canvas/AdsParent/Ads2/cooltime")["text"];
    EXPECT_TRUE(left == "298s" || left == "297s") << left << " (about 1.5 s after the payout)";
    EXPECT_FALSE(ObjectAt(first.dump, "Canvas/AdsParent/Ads2/OnBuyItem")["interactable"].get<bool>());

    auto second = RunGame(dir, "clock 100\nwait 0.1\ndump DUMP\ntap-object Ads2/OnBuyItem\nframes 2\ndump DUMP.tap\n",
                          "--seed 1");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // 300 s less the 100 s moved, less the real second or two between the runs.
    const std::string resumed = ObjectAt(second.dump, "Canvas/AdsParent/Ads2/cooltime")["text"];
    ASSERT_FALSE(resumed.empty());
    EXPECT_EQ(resumed.back(), 's');
    const int seconds = std::atoi(resumed.c_str());
    EXPECT_GE(seconds, 195) << resumed;
    EXPECT_LE(seconds, 199) << resumed;
    const auto tapped = nlohmann::json::parse(std::ifstream(dir / "dump.json.tap"));
    EXPECT_TRUE(tapped["game"]["currentPopup"].is_null()) << "not buyable while it cools down";
    EXPECT_EQ(tapped["game"]["gold"], 2000);
}
