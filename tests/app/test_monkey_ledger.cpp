// The monkey's ledger of the wallet's causes: every change named, a one-shot cause paid once, and
// the balances equal to what the reported changes add up to.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/MonkeyWatch.h"
#include "engine/platform/PlayerPrefs.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "save/SaveStoreTest.h"

namespace {

// One test runs many cases, and each needs a wallet with no history, so Fresh is called by the
// loop for each case and not just once by the fixture.
class MonkeyLedgerTest : public save_tests::SaveStoreTest {
protected:
    // A new game on an empty store.
    void Fresh() {
        // The store is closed before its file is removed and opened only after that, so Open meets
        // no file and no balance of the case before.
        engine::PlayerPrefs::Close();
        ResetProcessState();
        std::filesystem::remove(path);
        ASSERT_TRUE(engine::PlayerPrefs::Open(path));
    }
};

TEST_F(MonkeyLedgerTest, ACauseThatPaysTwiceOrNoneOrAWriteAroundTheWalletBreaksIt) {
    using Cause = ResManager::Cause;
    // One act on the wallet and whether the ledger must break over it.
    struct Case {
        const char* name;
        std::function<void(ResManager*)> act;  // after a first kill of object 7 paid 10 gold
        const char* fragment;                  // of the detail; null: the ledger holds
    };
    // A cause with an id pays each resource once: kill 7 may give gold and diamonds, but not gold
    // twice. A cause with an empty id may repeat. In the write around the wallet, "10, 0" is the
    // reported gold and diamonds, while the diamond balance itself has moved by 3.
    const Case cases[] = {
        {"the same kill again", [](ResManager* w) { w->AddRes(ResManager::kGold, 10, {"kill", "7"}); }, "kill 7 paid gold twice"},
        {"its diamonds too", [](ResManager* w) { w->AddRes(ResManager::kDiamond, 1, {"kill", "7"}); }, nullptr},
        {"another kill", [](ResManager* w) { w->AddRes(ResManager::kGold, 10, {"kill", "8"}); }, nullptr},
        {"a repeatable cause twice",
         [](ResManager* w) {
             w->AddRes(ResManager::kGold, 5, {"cheat", {}});
             w->AddRes(ResManager::kGold, 5, {"cheat", {}});
         },
         nullptr},
        {"a gain without a cause", [](ResManager* w) { w->AddRes(ResManager::kGold, 5); }, "5 gold names no cause"},
        {"a price without a cause", [](ResManager* w) { w->UseRes(ResManager::kGold, 5, {}); }, "-5 gold names no cause"},
        {"a price with one", [](ResManager* w) { w->UseRes(ResManager::kGold, 5, {}, Cause{"skill price", {}}); }, nullptr},
        {"a write around the wallet", [](ResManager* w) { w->Diamond += 3; }, "its reported changes add up to 10, 0"},
        {"a load, then the same kill",
         [](ResManager* w) {
             // A load starts the ledger over: the saved 40 is no unreported change, and kill 7 may
             // pay its gold again.
             GameConfig::instance()->SaveGold(40);
             w->Load();
             w->AddRes(ResManager::kGold, 10, {"kill", "7"});
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ResManager* wallet = ResManager::instance();
        // The watch is made before the first payment, so that the 10 gold of kill 7 is among the
        // changes it adds up.
        app::MonkeyWatch watch{engine::Json()};
        ASSERT_FALSE(watch.Check());
        wallet->AddRes(ResManager::kGold, 10, {"kill", "7"});
        // The ledger holds up to here, so a break found later comes from the case's own act.
        ASSERT_FALSE(watch.Check());
        c.act(wallet);
        std::optional<app::BrokenInvariant> broken = watch.Check();
        if (!c.fragment) {
            EXPECT_FALSE(broken) << broken->name << ": " << broken->detail;
            continue;
        }
        // The lines below read through the optional, so the test stops here when it is empty.
        ASSERT_TRUE(broken);
        EXPECT_EQ(broken->name, "wallet-ledger");
        EXPECT_NE(broken->detail.find(c.fragment), std::string::npos) << broken->detail;
        EXPECT_FALSE(watch.Check()) << "a broken ledger is named once";
    }
}

}  // namespace
