/*
 * Drives the wallet through ResManager and checks what it holds, what it writes to PlayerPrefs and
 * what it tells the scene. Type 2 is gold, type 1 is diamonds, and type 11 is a price paid by
 * watching a video. The fixture installs hooks that append what they receive to a SceneLog, so a
 * test can compare values, their order and the number of calls. Balances come from GameConfig's
 * copy: LoadGameInfo fills it from the store, then the wallet's Load takes it from there. The
 * later tests open a window with BeginLoad and close it with EndLoad, during which progress may
 * not be written and videos asked earlier lose their reward.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "SaveStoreTest.h"
#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
using save_tests::SaveStoreTest;

namespace {

using Record = std::tuple<int, int, int>;  // achievement kind, target id, amount

// What the wallet told the scene, recorded through its hooks.
struct SceneLog {
    // One entry for each call of the hook, so a repeated value such as {120, 120} proves that the
    // display was told twice.
    std::vector<int> gold;
    std::vector<int> diamond;
    int upgradeRefreshes = 0;
    std::vector<Record> records;
    // Held back instead of answered, so a test picks the moment, the order and the outcome: 1 for
    // a video that pays, 0 for one that does not.
    std::vector<std::function<void(int)>> videos;  // pending video results, in order of request
    std::vector<std::string> notices;
};

// The hooks capture this fixture by pointer, so SetUp must install a new set for each test; the
// wallet must not call a set whose fixture has gone.
class ResManagerTest : public SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        wallet = ResManager::instance();
        wallet->SetHooks(Hooks(true));
    }

    ResManager::Hooks Hooks(bool withVideo) {
        ResManager::Hooks hooks;
        hooks.onGold = [this](int v) { scene.gold.push_back(v); };
        hooks.onDiamond = [this](int v) { scene.diamond.push_back(v); };
        hooks.onUpgradeRefresh = [this] { ++scene.upgradeRefreshes; };
        hooks.onRecord = [this](int kind, int target, int amount) { scene.records.emplace_back(kind, target, amount); };
        hooks.onNotice = [this](const std::string& text) { scene.notices.push_back(text); };
        // With withVideo false, showVideo stays an empty std::function, which is how a test gives
        // the wallet no video flow.
        if (withVideo) hooks.showVideo = [this](std::function<void(int)> result) { scene.videos.push_back(std::move(result)); };
        return hooks;
    }

    // Calls UseRes and returns every value its callback received.
    std::vector<int> Pay(int type, int price) {
        // An empty vector means the callback was not called, which differs from {0}, a refusal.
        // The callback holds a reference to this local, so a video result stored by a type 11 call
        // must not be run after Pay has returned.
        std::vector<int> results;
        wallet->UseRes(type, price, [&results](int r) { results.push_back(r); });
        return results;
    }

    ResManager* wallet = nullptr;
    SceneLog scene;
};

TEST_F(ResManagerTest, LoadTakesTheSavedBalancesAndShowsThem) {
    PlayerPrefs::SetInt("Gold", 1500);
    PlayerPrefs::SetInt("Diamond", 20);
    // The order matters: the keys must be in the store before LoadGameInfo reads them, and the
    // copy must be filled before the wallet takes it.
    GameConfig::instance()->LoadGameInfo();
    wallet->Load();
    EXPECT_EQ(wallet->Gold, 1500);
    EXPECT_EQ(wallet->Diamond, 20);
    EXPECT_EQ(scene.gold, std::vector<int>{1500});
    EXPECT_EQ(scene.diamond, std::vector<int>{20});

    // SetUI only repeats the current balances to the scene. It is no gain, so it leaves no record
    // and recounts no upgrades.
    wallet->SetUI();
    EXPECT_EQ(scene.gold, (std::vector<int>{1500, 1500}));
    EXPECT_EQ(scene.diamond, (std::vector<int>{20, 20}));
    EXPECT_TRUE(scene.records.empty());
    EXPECT_EQ(scene.upgradeRefreshes, 0);
}

TEST_F(ResManagerTest, GainsAreShownSavedRecordedAndRecountTheUpgrades) {
    wallet->AddRes(2, 120);
    wallet->AddRes(1, 7);
    wallet->AddRes(2, 0);  // still saves, records and recounts
    // Neither type has a balance here, so nothing is shown or recorded, yet both calls still
    // recount the upgrades. That is why five calls give five refreshes but three records.
    wallet->AddRes(11, 5);
    wallet->AddRes(3, 5);

    EXPECT_EQ(wallet->Gold, 120);
    EXPECT_EQ(wallet->Diamond, 7);
    EXPECT_EQ(scene.gold, (std::vector<int>{120, 120}));
    EXPECT_EQ(scene.diamond, std::vector<int>{7});
    // Gains are recorded as kind 7 for gold and 8 for diamonds, with the resource type as target.
    // Spending uses kinds 9 and 10.
    EXPECT_EQ(scene.records, (std::vector<Record>{{7, 2, 120}, {8, 1, 7}, {7, 2, 0}}));
    EXPECT_EQ(scene.upgradeRefreshes, 5);
    EXPECT_EQ(GameConfig::instance()->Gold(), 120);
    EXPECT_EQ(GameConfig::instance()->Diamond(), 7);

    // Reads the values back after Reopen; the default of -1 tells a key that was not saved from a
    // saved balance.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Gold", -1), 120);
    EXPECT_EQ(PlayerPrefs::GetInt("Diamond", -1), 7);
}

// A sum beyond INT32_MAX is held at INT32_MAX instead of wrapping to a negative balance. The third
// case, INT32_MAX - 1 plus 1, lands exactly on the limit without passing it.
TEST_F(ResManagerTest, AGainStopsAtTheTopOfThe32BitRange) {
    struct Case {
        int type;
        int balance;
        int gain;
    };
    for (const Case& c : {Case{2, INT32_MAX - 5, 10}, Case{2, INT32_MAX, INT32_MAX}, Case{1, INT32_MAX - 1, 1},
                          Case{1, 1, INT32_MAX}}) {
        SCOPED_TRACE(std::to_string(c.type) + ": " + std::to_string(c.balance) + " + " + std::to_string(c.gain));
        wallet->Gold = wallet->Diamond = c.balance;
        wallet->AddRes(c.type, c.gain);
        EXPECT_EQ(c.type == 2 ? wallet->Gold : wallet->Diamond, INT32_MAX);
        EXPECT_EQ(PlayerPrefs::GetInt(c.type == 2 ? "Gold" : "Diamond"), INT32_MAX);
        // The record keeps the gain that was asked for, not the part that fitted: from INT32_MAX -
        // 5 a gain of 10 adds 5, but 10 is recorded.
        EXPECT_EQ(std::get<2>(scene.records.back()), c.gain);
    }
}

// Subtracting a price of -10 from 50 would raise the balance to 60, so a negative price is
// answered with 0 and negative gains are dropped.
TEST_F(ResManagerTest, NegativeGainsAndPricesAreRefused) {
    wallet->Gold = 50;
    wallet->Diamond = 5;
    LogCapture log;
    ExpectErrorLine("refused: a gain cannot be negative");
    wallet->AddRes(2, -10);
    wallet->AddRes(1, -1);
    ExpectErrorLine("refused: a price cannot be negative");
    EXPECT_EQ(Pay(2, -10), std::vector<int>{0});
    EXPECT_EQ(Pay(1, -1), std::vector<int>{0});
    // One error line for each of the four refused calls.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AddRes(2, -10)"));
    EXPECT_EQ(wallet->Gold, 50);
    EXPECT_EQ(wallet->Diamond, 5);
    EXPECT_EQ(scene.upgradeRefreshes, 0);
    EXPECT_TRUE(scene.records.empty());
    // Assigning Gold and Diamond directly does not save them, so a key found here would have come
    // from a refused call.
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

TEST_F(ResManagerTest, CheckResComparesTheBalanceOfGoldAndDiamondsOnly) {
    wallet->Gold = 10;
    wallet->Diamond = 3;
    struct Case {
        int type;
        int price;
        bool affordable;
    };
    // A balance equal to the price is enough. Types other than 1 and 2 are not affordable even at
    // 0 or -5, so CheckRes cannot be used to decide on a video price.
    const std::vector<Case> cases = {
        {2, 10, true}, {2, 11, false}, {2, 0, true},  {1, 3, true},  {1, 4, false},
        {11, 0, false}, {11, -5, false}, {5, 0, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wallet->CheckRes(c.type, c.price), c.affordable) << c.type << " " << c.price;
    }
}

TEST_F(ResManagerTest, SpendingPaysWhenTheBalanceCoversThePrice) {
    struct Case {
        const char* name;
        int type;
        int price;
        std::vector<int> results;
        int goldAfter;
        int diamondAfter;
        std::vector<Record> records;
        bool saved;
    };
    // The unknown type expects no callback at all, {}, while a short balance expects one call with
    // 0. A free purchase counts as paid: it is saved, recorded with amount 0 and recounts the
    // upgrades.
    const std::vector<Case> cases = {
        {"gold, exactly the price", 2, 100, {1}, 0, 9, {{9, 2, 100}}, true},
        {"gold, short by one", 2, 101, {0}, 100, 9, {}, false},
        {"gold, free", 2, 0, {1}, 100, 9, {{9, 2, 0}}, true},
        {"diamonds, enough", 1, 4, {1}, 100, 5, {{10, 1, 4}}, true},
        {"diamonds, 10 of 9", 1, 10, {0}, 100, 9, {}, false},
        {"unknown type", 5, 10, {}, 100, 9, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Store, scene log and balances start afresh for each case, so a key or hook call found
        // below belongs to this case alone.
        PlayerPrefs::DeleteAll();
        scene = SceneLog{};
        wallet->Gold = 100;
        wallet->Diamond = 9;

        EXPECT_EQ(Pay(c.type, c.price), c.results);
        EXPECT_EQ(wallet->Gold, c.goldAfter);
        EXPECT_EQ(wallet->Diamond, c.diamondAfter);
        EXPECT_EQ(scene.records, c.records);
        EXPECT_EQ(scene.upgradeRefreshes, c.saved ? 1 : 0) << "a paid spend recounts the upgrade badge, once";
        // Type 5 falls to "Gold" here, which also serves: its case expects that key to be absent.
        const char* key = c.type == 1 ? "Diamond" : "Gold";
        EXPECT_EQ(PlayerPrefs::HasKey(key), c.saved);
        if (c.saved) {
            EXPECT_EQ(PlayerPrefs::GetInt(key), c.type == 1 ? c.diamondAfter : c.goldAfter);
            EXPECT_EQ(c.type == 1 ? scene.diamond : scene.gold,
                      std::vector<int>{c.type == 1 ? c.diamondAfter : c.goldAfter});
        } else {
            EXPECT_TRUE(scene.gold.empty());
            EXPECT_TRUE(scene.diamond.empty());
        }
    }
}

TEST_F(ResManagerTest, AVideoPriceReportsWhatTheVideoFlowReports) {
    wallet->Gold = 30;
    std::vector<int> first;
    std::vector<int> second;
    // The price plays no part for a video: 500 is accepted with only 30 gold, and the balance
    // stays at 30.
    wallet->UseRes(11, 500, [&first](int r) { first.push_back(r); });
    wallet->UseRes(11, 0, [&second](int r) { second.push_back(r); });
    ASSERT_EQ(scene.videos.size(), 2u);
    EXPECT_TRUE(first.empty()) << "the result waits for the video";

    // Different outcomes for the two requests show that each result reaches the callback it was
    // asked with.
    scene.videos[0](1);
    scene.videos[1](0);
    EXPECT_EQ(first, std::vector<int>{1});
    EXPECT_EQ(second, std::vector<int>{0});
    EXPECT_EQ(wallet->Gold, 30);
    EXPECT_TRUE(scene.records.empty());
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

TEST_F(ResManagerTest, WithoutAVideoFlowAVideoPriceFailsAndLogsOnce) {
    wallet->SetHooks(Hooks(false));
    LogCapture log;
    EXPECT_EQ(Pay(11, 0), std::vector<int>{0});
    EXPECT_EQ(Pay(11, 0), std::vector<int>{0});
    wallet->UseRes(11, 0, nullptr);  // a missing callback is not called
    // Three failed requests leave a single line of Warning or above, so a player pressing the
    // button repeatedly does not fill the log.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no rewarded-video flow"));
    EXPECT_TRUE(scene.records.empty());

    wallet->SetHooks(Hooks(true));
    Pay(11, 0);
    EXPECT_EQ(scene.videos.size(), 1u);
}

TEST_F(ResManagerTest, WhileALoadIsAppliedNoWriterReachesTheStoreAndTheLoadedProgressStands) {
    GameConfig* config = GameConfig::instance();
    config->LoadGameInfo();
    wallet->Load();
    // Gives the wallet balances unlike those of the document, 2015 against 777 gold and 5 against
    // 55 diamonds, so the checks below can tell which set is in use.
    wallet->AddRes(2, 2015);
    wallet->AddRes(1, 5);
    const std::string loaded = R"({"SeedCount": 4, "Gold": 777, "Diamond": 55, "Enemy": 3, "Upgrade": "1:2&",
                                   "Ninja": "8:5:-3:0&", "AchieveData": "2:2&", "AchieveRecord": "7:10&"})";
    // The window must be open before the document is applied, or a writer could replace loaded
    // progress with values from the old scene.
    config->BeginLoad();
    ASSERT_TRUE(config->SetGameData(loaded));
    auto stored = [] {
        std::map<std::string, std::string> all;
        for (const engine::PrefEntry& e : PlayerPrefs::Keys()) all[e.key] = e.isInt ? std::to_string(e.i) : e.s;
        return all;
    };
    // Taken after the document is applied, so later differences can only come from the writers.
    // The scene log is cleared next because the two gains above filled it.
    const std::map<std::string, std::string> keys = stored();
    scene = {};
    // Every writer of the progress, as the old field, wallet and popups would call it.
    const std::vector<std::pair<const char*, std::function<void()>>> writers = {
        {"a kill's gold", [&] { wallet->AddRes(2, 100); }},
        {"a video's diamonds", [&] { wallet->AddRes(1, 10); }},
        {"a skill's price", [&] { EXPECT_EQ(Pay(2, 15), std::vector<int>{0}); }},
        {"an upgrade's price", [&] { EXPECT_EQ(Pay(1, 1), std::vector<int>{0}); }},
        {"a video price", [&] { EXPECT_EQ(Pay(11, 0), std::vector<int>{0}); }},
        {"the seed generator", [&] { config->SaveSeedCount(9); }},
        {"a new ninja", [&] { config->SaveNinjaInfo(1, 1, GameConfig::kNinjaStore, 0, 0); }},
        {"a fusion", [&] { config->SaveNinjaInfo(8, 0, GameConfig::kNinjaRemove, 0, 0); }},
        {"a boss kill", [&] { config->SaveEnemyLevel(9); }},
        {"an upgrade", [&] { config->SaveUpgradeLevel(1, 9); }},
        {"an achievement", [&] { config->SaveAchieveLevel(2, 9); }},
        {"a record", [&] { config->SaveAchieveRecord(7, 0, 5); }},
        {"the wallet's own save", [&] { config->SaveGold(1); }},
        {"the shop's time", [&] { config->SaveShopItemTime(10, 5); }},
        {"a tutorial step", [&] { config->SetTutorialState(3); }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        write();
        // The expected text comes from a second GameConfig given the same document, so both sides
        // have the same layout and the same defaults for absent members.
        EXPECT_EQ(config->GetGameData(), [&] {
            GameConfig fresh;
            return (fresh.SetGameData(loaded), fresh.GetGameData());
        }());
    }
    EXPECT_EQ(stored(), keys);
    EXPECT_EQ(wallet->Gold, 2015) << "the old balance, until the rebuild takes the loaded one";
    EXPECT_TRUE(scene.gold.empty());
    EXPECT_TRUE(scene.records.empty());
    EXPECT_TRUE(scene.videos.empty()) << "no video is started";
    // The device's own settings are not part of the load and still save.
    config->SetAudioState(0);
    EXPECT_EQ(PlayerPrefs::GetInt("AudioState", 1), 0);

    // The rebuild takes the loaded copy: writes go through again, from the loaded balances.
    config->EndLoad();
    // Without this Load the wallet would go on from the old balance and save 2015 + 3 = 2018. With
    // it, 777 + 3 = 780 is saved.
    wallet->Load();
    wallet->AddRes(2, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Gold", 0), 780);
    EXPECT_EQ(PlayerPrefs::GetInt("Diamond", 0), 55);
    config->SaveSeedCount(5);
    EXPECT_EQ(PlayerPrefs::GetString("SeedCount", ""), "5");
}

// Three videos are asked before the load and answered at different times: one inside the window,
// two after it. Closing the window does not revive them, so all three callbacks get 0.
TEST_F(ResManagerTest, AVideoAskedBeforeALoadPaysNothingAfterItAndSaysSo) {
    GameConfig* config = GameConfig::instance();
    std::vector<int> inWindow, afterRebuild, unpaid, later;
    wallet->UseRes(11, 0, [&inWindow](int r) { inWindow.push_back(r); });
    wallet->UseRes(11, 0, [&afterRebuild](int r) { afterRebuild.push_back(r); });
    wallet->UseRes(11, 0, [&unpaid](int r) { unpaid.push_back(r); });
    ASSERT_EQ(scene.videos.size(), 3u);
    config->BeginLoad();
    scene.videos[0](1);
    EXPECT_EQ(inWindow, std::vector<int>{0});
    config->EndLoad();
    scene.videos[1](1);
    scene.videos[2](0);
    EXPECT_EQ(afterRebuild, std::vector<int>{0});
    EXPECT_EQ(unpaid, std::vector<int>{0});
    // The third video reported 0 and would have paid nothing anyway, so it brings no notice.
    EXPECT_EQ(scene.notices, std::vector<std::string>(2, ResManager::VideoVoidedText()))
        << "once for each video that would have paid";
    // A video asked after the load pays as ever.
    wallet->UseRes(11, 0, [&later](int r) { later.push_back(r); });
    // Index 3, because answered requests stay in the list.
    scene.videos[3](1);
    EXPECT_EQ(later, std::vector<int>{1});
    EXPECT_EQ(scene.notices.size(), 2u);
}

// Empty hooks must be skipped, not called, while the balance is still saved: 0 + 40 - 15 = 25.
TEST_F(ResManagerTest, WithoutHooksTheWalletStillSaves) {
    wallet->SetHooks({});
    wallet->AddRes(2, 40);
    EXPECT_EQ(Pay(2, 15), std::vector<int>{1});
    EXPECT_EQ(wallet->Gold, 25);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Gold", -1), 25);
}

}  // namespace
