/*
 * Checks how GameConfig reads the player's progress from the preference store, keeps a copy in
 * memory and writes changes back. A typical test fills the store or calls save operations, loads
 * through LoadWithHooks, and then compares the getters, which show the copy, with PlayerPrefs,
 * which shows the store. GameConfig is a singleton, so a test that wants a fresh read must reset
 * the instance first, and one that cares about the file must also reopen the store. Lists are kept
 * as one string per key, with colons between fields and an & after each entry. Refused and damaged
 * values are followed through captured log lines as well as through the values that result.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "SaveStoreTest.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
using save_tests::SaveStoreTest;

namespace {

class GameConfigTest : public SaveStoreTest {
protected:
    // Loads with scene hooks that record what the store asks of the scene.
    GameConfig* LoadWithHooks(int sceneSeedCount = 7) {
        // The hooks go in before LoadGameInfo, because loading is what asks for the default seed
        // count when none is saved. The badge hook keeps a pointer to this fixture, so the
        // instance must not call it after the test has ended.
        GameConfig* config = GameConfig::instance();
        GameConfig::Hooks hooks;
        hooks.defaultSeedCount = [sceneSeedCount] { return sceneSeedCount; };
        hooks.onAchieveEnableRefresh = [this] { ++badgeRefreshes; };
        config->SetHooks(std::move(hooks));
        config->LoadGameInfo();
        return config;
    }

    // Every key and value of the store, for before/after comparisons.
    static std::vector<std::string> StoreContent() {
        // Strings are written in quotes and integers without, so Gold=1500 and Gold="1500" count
        // as different and a change of type alone is noticed.
        std::vector<std::string> out;
        for (const engine::PrefEntry& e : PlayerPrefs::Keys()) {
            out.push_back(e.key + "=" + (e.isInt ? std::to_string(e.i) : "\"" + e.s + "\""));
        }
        return out;
    }

    // Counts calls of the onAchieveEnableRefresh hook, that is, how often the store asked the
    // scene to refresh.
    int badgeRefreshes = 0;
};

TEST_F(GameConfigTest, FirstStartGivesEveryDefaultAndSavesOnlyTheDeviceLanguage) {
    struct Case {
        const char* deviceLanguage;
        int languageType;
    };
    // Only ko gives type 0 here; ja comes out as 1, the same as en.
    for (const Case& c : {Case{"ko", 0}, Case{"en", 1}, Case{"ja", 1}}) {
        SCOPED_TRACE(c.deviceLanguage);
        // Each pass has to look like a first start, so the keys are wiped in the store and the
        // copy from the previous pass is dropped.
        PlayerPrefs::DeleteAll();
        ASSERT_TRUE(PlayerPrefs::Save());
        GameConfig::ResetInstanceForTests();
        // Starting at 0.5 makes the later check for 1.0 meaningful: loading must set the volume,
        // not just leave it alone.
        engine::AudioListener::SetVolume(0.5f);
        ASSERT_TRUE(engine::Device::SetLanguageOverride(c.deviceLanguage));

        GameConfig* config = LoadWithHooks(7);
        // The 7 comes from the scene hook and not from the built-in fallback of 5, so this shows
        // that the hook was asked.
        EXPECT_EQ(config->SeedCount(), 7);
        EXPECT_EQ(config->Gold(), 0);
        EXPECT_EQ(config->Diamond(), 0);
        EXPECT_EQ(config->GetEnemyLevel(), 1);
        for (int kind = 1; kind <= 13; ++kind) EXPECT_EQ(config->GetUpgradeItemLevel(kind), 1) << kind;
        for (int kind = 1; kind <= 10; ++kind) {
            EXPECT_EQ(config->GetAchieveItemLevel(kind), 1) << kind;
            EXPECT_EQ(config->GetAchieveItemRecord(kind), 0) << kind;
        }
        EXPECT_TRUE(config->NinjaInfo.empty());
        EXPECT_EQ(config->GetMaxNinjaLv(), 1);
        EXPECT_EQ(config->GetNinjaRotate(), 1);
        EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
        EXPECT_EQ(config->GetLanguageType(), c.languageType);
        for (int step = 1; step <= 7; ++step) EXPECT_EQ(config->GetTutorialState(step), 0) << step;
        EXPECT_EQ(config->GetAudioState(), 1);
        EXPECT_EQ(config->GetFirstGameTime(), 0);
        EXPECT_EQ(config->GetPlayTime(), 0);
        EXPECT_EQ(config->GetShopItemTime(3), 0);

        // The defaults above exist only in memory; the language is the one value that loading
        // writes.
        EXPECT_EQ(StoreContent(), std::vector<std::string>{"languageType=" + std::to_string(c.languageType)});
    }
}

TEST_F(GameConfigTest, WithoutTheSceneHookTheSeedCountFallsBackToFive) {
    // No hooks are set at all, so loading must cope with a missing defaultSeedCount.
    GameConfig::instance()->LoadGameInfo();
    EXPECT_EQ(GameConfig::instance()->SeedCount(), GameConfig::kFallbackDefaultSeedCount);
    EXPECT_EQ(GameConfig::kFallbackDefaultSeedCount, 5);
}

TEST_F(GameConfigTest, SavedProgressIsReadBack) {
    // SeedCount is stored as text while Gold and the other counters are integers. The type is part
    // of the format: a counter of the wrong type is treated as damaged.
    PlayerPrefs::SetString("SeedCount", "3");
    PlayerPrefs::SetInt("Gold", 1500);
    PlayerPrefs::SetInt("Diamond", 20);
    PlayerPrefs::SetInt("Enemy", 4);
    // Each entry is a kind and its level, so this gives kind 1 level 2 and kind 13 level 7. Kinds
    // that aren't listed read as level 1.
    PlayerPrefs::SetString("Upgrade", "1:2&3:1&13:7&");
    // Each entry is an id, a level, x and y.
    PlayerPrefs::SetString("Ninja", "1:3:-0.5:1.25&2:6:0.75:-1&9:2:0:0&");
    PlayerPrefs::SetString("Achieve", "2:2&");
    PlayerPrefs::SetString("AchieveRecord", "2:57&7:1500&");
    PlayerPrefs::SetInt("NinjaRotate", -1);
    PlayerPrefs::SetInt("AudioState", 0);
    PlayerPrefs::SetInt("languageType", 0);
    PlayerPrefs::SetInt("tutorial_1", 1);
    PlayerPrefs::SetInt("tutorial_7", 1);
    PlayerPrefs::SetInt("FirstGameTime", 700000000);
    PlayerPrefs::SetInt("PlayTime", 3600);
    PlayerPrefs::SetInt("ShopItemTime_3", 700000123);
    Reopen();
    ASSERT_TRUE(engine::Device::SetLanguageOverride("en"));  // a saved choice beats the device
    const std::vector<std::string> before = StoreContent();

    GameConfig* config = LoadWithHooks();
    EXPECT_EQ(config->SeedCount(), 3);
    EXPECT_EQ(config->Gold(), 1500);
    EXPECT_EQ(config->gold, 1500);
    EXPECT_EQ(config->Diamond(), 20);
    EXPECT_EQ(config->GetEnemyLevel(), 4);
    EXPECT_EQ(config->GetUpgradeItemLevel(1), 2);
    EXPECT_EQ(config->GetUpgradeItemLevel(2), 1);
    EXPECT_EQ(config->GetUpgradeItemLevel(13), 7);
    ASSERT_EQ(config->NinjaInfo.size(), 3u);
    EXPECT_EQ(config->NinjaInfo.at(1).lv, 3);
    EXPECT_EQ(config->NinjaInfo.at(1).x, -0.5f);
    EXPECT_EQ(config->NinjaInfo.at(1).y, 1.25f);
    EXPECT_EQ(config->NinjaInfo.at(2).lv, 6);
    // No key holds the highest level; it comes from the records just read, here the largest of 3,
    // 6 and 2.
    EXPECT_EQ(config->GetMaxNinjaLv(), 6);
    EXPECT_EQ(config->GetAchieveItemLevel(2), 2);
    EXPECT_EQ(config->GetAchieveItemRecord(2), 57);
    EXPECT_EQ(config->GetAchieveItemRecord(7), 1500);
    EXPECT_EQ(config->GetNinjaRotate(), -1);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(config->GetLanguageType(), 0);
    EXPECT_EQ(config->GetTutorialState(1), 1);
    EXPECT_EQ(config->GetTutorialState(2), 0);
    EXPECT_EQ(config->GetTutorialState(7), 1);
    EXPECT_EQ(config->GetFirstGameTime(), 700000000);
    EXPECT_EQ(config->GetPlayTime(), 3600);
    EXPECT_EQ(config->GetShopItemTime(3), 700000123);
    EXPECT_EQ(config->GetShopItemTime(4), 0);
    // Loading a complete store must not write anything, not even the language, since one was
    // already saved.
    EXPECT_EQ(StoreContent(), before);
}

TEST_F(GameConfigTest, StoredSpecialValuesReadAsTheirMeaning) {
    struct Case {
        const char* name;
        std::function<void()> store;
        std::function<void(GameConfig&)> check;
    };
    const std::vector<Case> cases = {
        {"Enemy 0 is level 1", [] { PlayerPrefs::SetInt("Enemy", 0); },
         [](GameConfig& c) { EXPECT_EQ(c.GetEnemyLevel(), 1); }},
        {"SeedCount -1 is never saved", [] { PlayerPrefs::SetString("SeedCount", "-1"); },
         [](GameConfig& c) { EXPECT_EQ(c.SeedCount(), 7); }},
        {"SeedCount 0 is kept", [] { PlayerPrefs::SetString("SeedCount", "0"); },
         [](GameConfig& c) { EXPECT_EQ(c.SeedCount(), 0); }},
        {"languageType -1 asks the device", [] { PlayerPrefs::SetInt("languageType", -1); },
         [](GameConfig& c) {
             // The -1 is replaced by the device's language and that choice is written back, so a
             // later start finds a 0 instead of asking again.
             EXPECT_EQ(c.GetLanguageType(), 0);
             EXPECT_EQ(PlayerPrefs::GetInt("languageType"), 0);
         }},
        {"AudioState other than 0 is on", [] { PlayerPrefs::SetInt("AudioState", 5); }, [](GameConfig&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        GameConfig::ResetInstanceForTests();
        // The volume begins at a value that loading can't produce, so the check at the end proves
        // it was set.
        engine::AudioListener::SetVolume(0.5f);
        ASSERT_TRUE(engine::Device::SetLanguageOverride("ko"));
        c.store();
        LogCapture log;
        GameConfig* config = LoadWithHooks(7);
        c.check(*config);
        // These values are part of the format and not damage, so reading them must not log a
        // warning.
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
        // Checked for all cases, and it is the whole test for AudioState 5, whose own check is
        // empty: any value but 0 must give full volume.
        EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    }
}

TEST_F(GameConfigTest, EverySaveOperationReachesStorageBeforeItReturns) {
    using Value = std::variant<int, std::string>;
    struct Case {
        const char* key;
        std::function<void(GameConfig&)> op;
        // The type held here decides whether the key is read back as an integer or as text, so the
        // stored type is tested along with the value.
        Value stored;
    };
    // Positions are written as short decimals, so a third becomes 0.3333333 and -1.25 stays as it
    // is. The Upgrade case saves kind 9 before kind 1 and still expects 1 first, because entries
    // are written in order of kind.
    const std::vector<Case> cases = {
        {"SeedCount", [](GameConfig& c) { c.SaveSeedCount(12); }, std::string("12")},
        {"Gold", [](GameConfig& c) { c.SaveGold(1500); }, 1500},
        {"Diamond", [](GameConfig& c) { c.SaveDiamond(20); }, 20},
        {"Enemy", [](GameConfig& c) { c.SaveEnemyLevel(4); }, 4},
        {"Ninja", [](GameConfig& c) { c.SaveNinjaInfo(7, 3, 1, -1.25f, 1.0f / 3.0f); },
         std::string("7:3:-1.25:0.3333333&")},
        {"Upgrade",
         [](GameConfig& c) {
             c.SaveUpgradeLevel(9, 2);
             c.SaveUpgradeLevel(1, 3);
         },
         std::string("1:3&9:2&")},
        {"Achieve", [](GameConfig& c) { c.SaveAchieveLevel(2, 2); }, std::string("2:2&")},
        {"AchieveRecord", [](GameConfig& c) { c.SaveAchieveRecord(7, 0, 1500); }, std::string("7:1500&")},
        {"NinjaRotate", [](GameConfig& c) { c.SaveNinjaRotate(-1); }, -1},
        {"ShopItemTime_3", [](GameConfig& c) { c.SaveShopItemTime(3, 700000123); }, 700000123},
        {"AudioState", [](GameConfig& c) { c.SetAudioState(0); }, 0},
        {"languageType", [](GameConfig& c) { c.SetLanguageType(1); }, 1},
        {"tutorial_4", [](GameConfig& c) { c.SetTutorialState(4); }, 1},
        {"FirstGameTime",
         [](GameConfig& c) {
             // The clock is held 700000000 seconds after the start of 2000, and exactly that
             // number must be stored, so the time is kept as seconds since 2000 and not since
             // 1970.
             engine::WallClock::SetFixed(engine::WallClock::kUnixAt2000 + 700000000);
             c.SaveFirstGameTime();
         },
         700000000},
        {"PlayTime", [](GameConfig& c) { c.SavePlayTime(3600); }, 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        PlayerPrefs::DeleteAll();
        // The wipe itself must reach the file before the child starts; otherwise the child could
        // find keys left by the previous case.
        ASSERT_TRUE(PlayerPrefs::Save());
        // The child dies without closing the store, so a value is found afterwards only if the
        // save operation flushed it itself. The operation also runs there on a new instance that
        // has loaded nothing.
        RunInKilledProcess([&] { c.op(*GameConfig::instance()); });
        ASSERT_TRUE(PlayerPrefs::HasKey(c.key));
        if (const int* i = std::get_if<int>(&c.stored)) {
            // The default is a value that no case stores, so a missing key can't pass for the
            // expected number.
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, INT32_MIN), *i);
        } else {
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "<absent or integer>"), std::get<std::string>(c.stored));
        }
        EXPECT_EQ(PlayerPrefs::Keys().size(), 1u) << "a save operation wrote other keys";
    }
}

TEST_F(GameConfigTest, SaveOperationsKeepTheCopyInStepWithTheStore) {
    GameConfig* config = LoadWithHooks();
    config->SaveSeedCount(2);
    config->SaveGold(10);
    config->SaveDiamond(3);
    config->SaveEnemyLevel(6);
    config->SaveUpgradeLevel(4, 5);
    config->SaveAchieveLevel(10, 2);
    config->SaveNinjaRotate(-1);
    config->SetLanguageType(1);
    config->SetTutorialState(7);
    config->SaveNinjaInfo(2, 4, 1, 0.25f, -0.75f);

    // The same checks run twice, first on the instance that did the saving and then on one that
    // has only read the file. An error in writing or reading therefore shows as a difference
    // between the two.
    auto expectSaved = [](GameConfig* c) {
        EXPECT_EQ(c->SeedCount(), 2);
        EXPECT_EQ(c->Gold(), 10);
        EXPECT_EQ(c->Diamond(), 3);
        EXPECT_EQ(c->GetEnemyLevel(), 6);
        EXPECT_EQ(c->GetUpgradeItemLevel(4), 5);
        EXPECT_EQ(c->GetAchieveItemLevel(10), 2);
        EXPECT_EQ(c->GetNinjaRotate(), -1);
        EXPECT_EQ(c->GetLanguageType(), 1);
        EXPECT_EQ(c->GetTutorialState(7), 1);
        EXPECT_EQ(c->GetMaxNinjaLv(), 4);
        // A failed ASSERT leaves just this lambda, which is enough to protect the two at() calls
        // that follow.
        ASSERT_EQ(c->NinjaInfo.count(2), 1u);
        EXPECT_EQ(c->NinjaInfo.at(2).x, 0.25f);
        EXPECT_EQ(c->NinjaInfo.at(2).y, -0.75f);
    };
    {
        SCOPED_TRACE("the copy");
        expectSaved(config);
    }
    // Dropping the instance before loading again means that nothing in memory can answer for the
    // file. A seed count of 2 then has to come from the store, since the hook would give 7.
    GameConfig::ResetInstanceForTests();
    Reopen();
    {
        SCOPED_TRACE("a later start");
        expectSaved(LoadWithHooks());
    }
}

TEST_F(GameConfigTest, NinjaRecordsAreStoredUpdatedAndRemoved) {
    GameConfig* config = LoadWithHooks();
    // The third argument chooses the operation: 1 stores a new record or overwrites the one with
    // that id, and 2 removes it, ignoring the level and position.
    config->SaveNinjaInfo(1, 5, 1, -1.25f, 0.5f);
    config->SaveNinjaInfo(2, 3, 1, 1.0f, 2.0f);
    EXPECT_EQ(config->GetMaxNinjaLv(), 5);
    EXPECT_EQ(PlayerPrefs::GetString("Ninja"), "1:5:-1.25:0.5&2:3:1:2&");

    config->SaveNinjaInfo(2, 4, 1, 3.5f, -2.0f);  // a lower level than the highest leaves it
    EXPECT_EQ(config->GetMaxNinjaLv(), 5);
    EXPECT_EQ(PlayerPrefs::GetString("Ninja"), "1:5:-1.25:0.5&2:4:3.5:-2&");

    config->SaveNinjaInfo(1, 0, 2, 0.0f, 0.0f);  // removal never lowers the highest level
    EXPECT_EQ(config->GetMaxNinjaLv(), 5);
    config->SaveNinjaInfo(99, 0, 2, 0.0f, 0.0f);  // removing an unknown id still rewrites
    EXPECT_EQ(PlayerPrefs::GetString("Ninja"), "2:4:3.5:-2&");

    config->SaveNinjaInfo(2, 0, 2, 0.0f, 0.0f);
    EXPECT_TRUE(config->NinjaInfo.empty());
    // An emptied list is still written under its key. HasKey and the "<absent>" default tell that
    // apart from a key that was deleted or never stored.
    ASSERT_TRUE(PlayerPrefs::HasKey("Ninja"));
    EXPECT_EQ(PlayerPrefs::GetString("Ninja", "<absent>"), "");

    config->SaveNinjaInfo(3, 7, 1, -1.25f, 0.5f);
    // The store stays open here; only the copy is dropped, so the position and highest level below
    // are read back from the stored record.
    GameConfig::ResetInstanceForTests();
    GameConfig* again = LoadWithHooks();
    ASSERT_EQ(again->NinjaInfo.count(3), 1u);
    EXPECT_EQ(again->NinjaInfo.at(3).x, -1.25f);
    EXPECT_EQ(again->NinjaInfo.at(3).y, 0.5f);
    EXPECT_EQ(again->GetMaxNinjaLv(), 7);
}

TEST_F(GameConfigTest, NinjaThatWouldNotReadBackIsRefusedWithALogLine) {
    GameConfig* config = LoadWithHooks();
    config->SaveNinjaInfo(1, 2, 1, 0.5f, 0.5f);
    LogCapture log;
    ExpectErrorLine("refused: ids and levels must be positive and positions finite");
    // The three calls break one rule each: a position that isn't a finite number, an id of 0, and
    // a level of 0. A level of 0 is accepted elsewhere only because those calls remove a record.
    config->SaveNinjaInfo(2, 3, 1, std::nanf(""), 0.0f);
    config->SaveNinjaInfo(0, 3, 1, 0.0f, 0.0f);
    config->SaveNinjaInfo(4, 0, 1, 0.0f, 0.0f);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SaveNinjaInfo(2, 3, 1"));
    EXPECT_EQ(config->NinjaInfo.size(), 1u);
    // A refused call changes neither the copy nor the store, so the one good record is still there
    // unaltered.
    EXPECT_EQ(PlayerPrefs::GetString("Ninja"), "1:2:0.5:0.5&");
}

TEST_F(GameConfigTest, AchieveRecordsReplaceAddOrKeepByRecordType) {
    GameConfig* config = LoadWithHooks();
    // The second argument is the record type: 0 adds to the old value and 1 replaces it. Two
    // additions of 5 give 10, and the replacement brings it back to 5.
    config->SaveAchieveRecord(2, 0, 5);
    config->SaveAchieveRecord(2, 0, 5);
    EXPECT_EQ(config->GetAchieveItemRecord(2), 10);
    config->SaveAchieveRecord(2, 1, 5);
    EXPECT_EQ(config->GetAchieveItemRecord(2), 5);
    config->SaveAchieveRecord(2, 3, 40);  // neither replace nor add
    EXPECT_EQ(config->GetAchieveItemRecord(2), 5);
    config->SaveAchieveRecord(3, 3, 40);  // a first record is taken whatever the type
    EXPECT_EQ(config->GetAchieveItemRecord(3), 40);
    // Adding 0 to a kind without a record still creates one, which appears as 7:0 in the stored
    // text below.
    config->SaveAchieveRecord(7, 0, 0);
    EXPECT_EQ(config->GetAchieveItemRecord(7), 0);
    EXPECT_EQ(PlayerPrefs::GetString("AchieveRecord"), "2:5&3:40&7:0&");
    // Six calls have been made and each asked for a refresh, including the one of type 3 that
    // changed nothing. Loading asked for none.
    EXPECT_EQ(badgeRefreshes, 6);

    // The record is brought to one below the largest int, so adding 10 would overflow. The sum
    // must stop at the limit instead of wrapping to a negative number.
    config->SaveAchieveRecord(7, 1, INT32_MAX - 1);
    config->SaveAchieveRecord(7, 0, 10);
    EXPECT_EQ(config->GetAchieveItemRecord(7), INT32_MAX);
}

TEST_F(GameConfigTest, LevelsOfEachKindAreKeptApart) {
    GameConfig* config = LoadWithHooks();
    // The same kind number goes into all three lists with different values, so a mix-up between
    // them would show at once.
    config->SaveUpgradeLevel(3, 4);
    config->SaveAchieveLevel(3, 2);
    config->SaveAchieveRecord(3, 0, 9);
    EXPECT_EQ(config->GetUpgradeItemLevel(3), 4);
    EXPECT_EQ(config->GetAchieveItemLevel(3), 2);
    EXPECT_EQ(config->GetAchieveItemRecord(3), 9);
    EXPECT_EQ(config->GetUpgradeItemLevel(4), 1);

    LogCapture log;
    ExpectErrorLine(") refused: kinds are 1..");
    // Five calls, five reasons: upgrade kinds end at 13, levels start at 1, achievement kinds
    // start at 1 and end at 10, and a record can't be negative. The stored texts checked
    // afterwards must be exactly what they were before.
    config->SaveUpgradeLevel(14, 2);
    config->SaveUpgradeLevel(3, 0);
    config->SaveAchieveLevel(0, 2);
    config->SaveAchieveRecord(11, 0, 1);
    config->SaveAchieveRecord(3, 0, -4);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 5);
    EXPECT_EQ(PlayerPrefs::GetString("Upgrade"), "3:4&");
    EXPECT_EQ(PlayerPrefs::GetString("Achieve"), "3:2&");
    EXPECT_EQ(PlayerPrefs::GetString("AchieveRecord"), "3:9&");
}

TEST_F(GameConfigTest, DamagedValuesAreSkippedEntryByEntryAndLeftInTheStore) {
    PlayerPrefs::SetString("SeedCount", "lots");
    PlayerPrefs::SetString("Gold", "1500");  // text where an integer belongs
    PlayerPrefs::SetInt("Diamond", -3);
    PlayerPrefs::SetInt("Enemy", -2);
    // Only 1:3 and 9:2 are usable. The others have a kind that isn't a number, a kind above 13, a
    // level of 0, and no level at all, and a bad entry must not cost the good ones after it.
    PlayerPrefs::SetString("Upgrade", "1:3&x:2&9:2&14:1&5:0&7");
    // Records 1 and 4 are complete. Record 2 has text for x, record 3 lacks y, and record 5 has a
    // level but no position.
    PlayerPrefs::SetString("Ninja", "1:2:0.5:1&2:3:abc:0&3:4:1.5&4:5:2:2&5:9");
    // Kind 2 appears twice: the first entry is kept and the second is reported as damaged.
    PlayerPrefs::SetString("Achieve", "2:2&2:5&");
    PlayerPrefs::SetString("AchieveRecord", "7:-5&8:9&");
    PlayerPrefs::SetInt("NinjaRotate", 5);
    PlayerPrefs::SetInt("languageType", 9);
    PlayerPrefs::SetInt("tutorial_2", 7);
    PlayerPrefs::SetInt("tutorial_3", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    ASSERT_TRUE(engine::Device::SetLanguageOverride("ko"));
    const std::vector<std::string> before = StoreContent();

    LogCapture log;
    GameConfig* config = LoadWithHooks(7);

    EXPECT_EQ(config->SeedCount(), 7);
    EXPECT_EQ(config->Gold(), 0);
    EXPECT_EQ(config->Diamond(), 0);
    EXPECT_EQ(config->GetEnemyLevel(), 1);
    EXPECT_EQ(config->GetUpgradeItemLevel(1), 3);
    EXPECT_EQ(config->GetUpgradeItemLevel(9), 2);
    EXPECT_EQ(config->GetUpgradeItemLevel(5), 1);
    EXPECT_EQ(config->NinjaInfo.size(), 2u);
    EXPECT_EQ(config->NinjaInfo.count(1) + config->NinjaInfo.count(4), 2u);
    // The highest level comes from record 4. The 9 in the broken record 5 must not count, even
    // though that number is readable by itself.
    EXPECT_EQ(config->GetMaxNinjaLv(), 5);
    EXPECT_EQ(config->GetAchieveItemLevel(2), 2);
    EXPECT_EQ(config->GetAchieveItemRecord(7), 0);
    EXPECT_EQ(config->GetAchieveItemRecord(8), 9);
    EXPECT_EQ(config->GetNinjaRotate(), 1);
    EXPECT_EQ(config->GetLanguageType(), 0);
    EXPECT_EQ(config->GetTutorialState(2), 0);
    EXPECT_EQ(config->GetTutorialState(3), 1);

    struct Expected {
        const char* key;
        const char* entry;
    };
    // One row for each warning expected, with the key and the piece of text it must quote. Entries
    // in lists are named one at a time, so Upgrade alone has four rows.
    const std::vector<Expected> lines = {
        {"\"SeedCount\"", "lots"},   {"\"Gold\"", "1500"},      {"\"Diamond\"", "-3"},
        {"\"Enemy\"", "-2"},         {"\"Upgrade\"", "\"x:2\""}, {"\"Upgrade\"", "\"14:1\""},
        {"\"Upgrade\"", "\"5:0\""},  {"\"Upgrade\"", "\"7\""},   {"\"Ninja\"", "\"2:3:abc:0\""},
        {"\"Ninja\"", "\"3:4:1.5\""}, {"\"Ninja\"", "\"5:9\""},  {"\"Achieve\"", "\"2:5\""},
        {"\"AchieveRecord\"", "\"7:-5\""}, {"\"NinjaRotate\"", "5"}, {"\"languageType\"", "9"},
        {"\"tutorial_2\"", "7"},
    };
    for (const Expected& e : lines) {
        bool found = false;
        for (const engine::LogLine& line : log.Lines()) {
            // Key and entry must be in the same warning line; finding them in two separate lines
            // isn't enough.
            found = found || (line.level == LogLevel::Warning && line.text.find(e.key) != std::string::npos &&
                              line.text.find(e.entry) != std::string::npos);
        }
        EXPECT_TRUE(found) << "no warning naming " << e.key << " and " << e.entry;
    }
    // The exact count shows that nothing is reported twice and that no good entry, such as
    // tutorial_3, is reported at all.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), static_cast<int>(lines.size()));

    // This includes the language: a damaged 9 is replaced by the device's choice in memory only,
    // whereas a stored -1 is overwritten.
    EXPECT_EQ(StoreContent(), before) << "loading wrote damaged values back";

    // The next save of a key rewrites it from the good entries alone.
    config->SaveUpgradeLevel(2, 2);
    EXPECT_EQ(PlayerPrefs::GetString("Upgrade"), "1:3&2:2&9:2&");
}

TEST_F(GameConfigTest, AHugeDamagedListLogsABoundedNumberOfLines) {
    std::string text;
    // Each of the 500 entries is damaged, and the one good entry comes after them all. The limit
    // must apply to the log lines and not to the reading, or kind 4 would be lost.
    for (int i = 0; i < 500; ++i) text += "bad" + std::to_string(i) + "&";
    text += "4:2&";
    PlayerPrefs::SetString("Upgrade", text);
    LogCapture log;
    GameConfig* config = LoadWithHooks();
    EXPECT_EQ(config->GetUpgradeItemLevel(4), 2);
    // Ten entries get a line of their own and one more line sums up the rest, 500 less 10 being
    // 490.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 11);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "490 more damaged entries"));
}

TEST_F(GameConfigTest, ResetDeletesEveryKeyButKeepsTheCopy) {
    GameConfig* config = LoadWithHooks();
    config->SaveGold(300);
    config->SaveUpgradeLevel(2, 3);
    config->SetTutorialState(1);
    // GameConfig doesn't load this key, so it shows that Reset empties the whole store and not
    // just the keys it manages.
    PlayerPrefs::SetInt("AgreementCheck", 1);  // a key of the start-up scene
    ASSERT_TRUE(PlayerPrefs::Save());

    config->Reset();
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    EXPECT_EQ(config->Gold(), 300);
    EXPECT_EQ(config->GetUpgradeItemLevel(2), 3);
    EXPECT_EQ(config->GetTutorialState(1), 1);

    // The deletion reaches storage with the next write, which puts back only its own key.
    config->SaveUpgradeLevel(4, 2);
    Reopen();
    // The Upgrade list is written whole from the copy, so 2:3 comes back together with the new
    // 4:2. Gold is still 300 in memory but was not saved again, so it stays deleted.
    EXPECT_EQ(StoreContent(), std::vector<std::string>{"Upgrade=\"2:3&4:2&\""});
}

TEST_F(GameConfigTest, TutorialStepsOutsideOneToSevenAreRefused) {
    GameConfig* config = LoadWithHooks();
    // Step numbers are the code's: another one stops a test build; a Release game refuses it.
    EXPECT_DEATH(config->SetTutorialState(0), "SetTutorialState\\(0\\) refused");
    // While this object lives, a failed assertion is logged and execution goes on, which lets the
    // refusal itself be tested. The death check above must come first, since it needs the
    // assertion to stop the process.
    testing_support::AssertsOnlyLog release;
    ExpectErrorLine("steps are 1..7");
    LogCapture log;
    config->SetTutorialState(0);
    config->SetTutorialState(8);
    EXPECT_EQ(config->GetTutorialState(8), 0);
    // Two errors come from the refused writes and the third from reading step 8, which is out of
    // range for the getter too and gives 0.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("tutorial_0"));
    EXPECT_FALSE(PlayerPrefs::HasKey("tutorial_8"));
}

}  // namespace
