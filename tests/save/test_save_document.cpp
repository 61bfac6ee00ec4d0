// The save document: written from the copy and applied back to it and to its keys, checked whole
// before anything changes, and the local backups kept before a cloud load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/WallClock.h"
#include "save/SaveBackup.h"
#include "save/SaveDocument.h"
#include "support/GameTest.h"
#include "support/Undeletable.h"

using testing_support::GameTest;

namespace {

// Every key the document covers, and the device settings it must leave alone.
const char* const kDocumentKeys[] = {"SeedCount", "Gold", "Diamond", "Enemy", "Upgrade", "Ninja", "Achieve",
                                     "AchieveRecord", "tutorial_1", "tutorial_2", "tutorial_3", "tutorial_4",
                                     "tutorial_5", "tutorial_6", "tutorial_7"};
// The tests look these up with at(), which throws for an absent key, so LoadPlayedGame has to set
// every one of them.
const char* const kDeviceKeys[] = {"NinjaRotate", "AudioState", "languageType", "FirstGameTime", "PlayTime",
                                   "ShopItemTime_1"};

// A ninja list of `count` level-1 ninjas.
std::string ManyNinjas(int count) {
    // An entry is id:level:x:y closed by &, with ids counted from 1; a count of 2 gives
    // "1:1:-3:0&2:1:-3:0&".
    std::string list;
    for (int id = 1; id <= count; ++id) list += std::to_string(id) + ":1:-3:0&";
    return list;
}

// Text values get the prefix "s:", so the number 1 and the text "1" compare as different and a key
// that changes its type is noticed. A stored empty text reads "s:".
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> keys;
    for (const engine::PrefEntry& e : engine::PlayerPrefs::Keys()) keys[e.key] = e.isInt ? std::to_string(e.i) : "s:" + e.s;
    return keys;
}

// The values set here differ from the defaults wherever a test relies on a change, for example
// upgrade kind 1 at level 2 and tutorial step 7 at 1.
class SaveDocumentTest : public GameTest {
protected:
    // A played game's progress in the store, then the scene loaded from it.
    void LoadPlayedGame() {
        using engine::PlayerPrefs;
        // The seed count is kept as text, unlike the other numbers, and so shows up as "s:3" in a
        // Snapshot.
        PlayerPrefs::SetString("SeedCount", "3");
        PlayerPrefs::SetInt("Gold", 1500);
        PlayerPrefs::SetInt("Diamond", 20);
        PlayerPrefs::SetInt("Enemy", 4);
        PlayerPrefs::SetString("Upgrade", "1:2&3:1&");
        PlayerPrefs::SetString("Ninja", "1:3:-3.5:0.25&2:2:-2.5:-1&");
        PlayerPrefs::SetString("Achieve", "2:2&");
        PlayerPrefs::SetString("AchieveRecord", "2:57&7:1500&");
        // Odd steps get 1 and even steps 0, so both values are present and a mix-up between
        // neighbouring steps would show.
        for (int step = 1; step <= 7; ++step) PlayerPrefs::SetInt("tutorial_" + std::to_string(step), step % 2);
        PlayerPrefs::SetInt("NinjaRotate", -1);
        PlayerPrefs::SetInt("AudioState", 0);
        PlayerPrefs::SetInt("languageType", 1);
        PlayerPrefs::SetInt("FirstGameTime", 600000000);
        PlayerPrefs::SetInt("PlayTime", 321);
        PlayerPrefs::SetInt("ShopItemTime_1", 700000000);
        PlayerPrefs::Save();
        // Comes last, since the game has to read the keys written above.
        LoadGame();
    }
    GameConfig* config() { return GameConfig::instance(); }
};

}  // namespace

TEST_F(SaveDocumentTest, TheDocumentHasTheFifteenMembersInOrderAndAppliesBackToTheSameKeys) {
    LoadPlayedGame();
    const std::string doc = config()->GetGameData();
    const auto parsed = nlohmann::ordered_json::parse(doc);
    std::vector<std::string> names;
    for (const auto& [name, value] : parsed.items()) names.push_back(name);
    // Some members are not named like their keys: AchieveData belongs to the key Achieve, and
    // tutorialStep1 to tutorial_1. The ordered parser keeps the written order, which a plain
    // nlohmann::json would sort by name.
    EXPECT_EQ(names, (std::vector<std::string>{"SeedCount", "Gold", "Diamond", "Enemy", "Upgrade", "Ninja",
                                               "AchieveData", "AchieveRecord", "tutorialStep1", "tutorialStep2",
                                               "tutorialStep3", "tutorialStep4", "tutorialStep5", "tutorialStep6",
                                               "tutorialStep7"}));
    EXPECT_EQ(parsed["Ninja"], "1:3:-3.5:0.25&2:2:-2.5:-1&");
    EXPECT_EQ(parsed["tutorialStep3"], 1);
    EXPECT_EQ(parsed["tutorialStep4"], 0);
    EXPECT_NE(doc.find("\n    \"Gold\": 1500,\n"), std::string::npos) << "one member per line";

    const auto before = Snapshot();
    ASSERT_TRUE(config()->SetGameData(doc));
    const auto after = Snapshot();
    // An absent key counts as "", which no stored value gives, since empty text is "s:". A key
    // that appears or vanishes therefore fails as well.
    for (const char* key : kDocumentKeys) EXPECT_EQ(after.count(key) ? after.at(key) : "", before.count(key) ? before.at(key) : "") << key;
}

TEST_F(SaveDocumentTest, ApplyingReplacesTheProgressAndKeepsTheDeviceSettings) {
    LoadPlayedGame();
    const auto before = Snapshot();
    // Steps 3 to 7 are left out and a member the game does not know is added. Neither makes the
    // document invalid: the missing steps become 0 and the extra member is ignored.
    ASSERT_TRUE(config()->SetGameData(R"({"SeedCount": 1, "Gold": 9, "Diamond": 2, "Enemy": 2,
        "Upgrade": "", "Ninja": "", "AchieveData": "", "AchieveRecord": "1:5&", "tutorialStep1": 0,
        "tutorialStep2": 1, "unknown": [1, 2, 3]})"));
    const auto after = Snapshot();
    for (const char* key : kDeviceKeys) EXPECT_EQ(after.at(key), before.at(key)) << key;
    EXPECT_EQ(after.at("SeedCount"), "s:1");
    EXPECT_EQ(after.at("Gold"), "9");
    EXPECT_EQ(after.at("Upgrade"), "s:");
    EXPECT_EQ(after.at("Ninja"), "s:");
    // Step 7 was 1 before, so 0 shows that a missing member overwrites the old value instead of
    // keeping it.
    EXPECT_EQ(after.at("tutorial_7"), "0") << "a missing member reads as 0";
    // An empty list takes all 13 kinds back to level 1, including kind 1, which stood at 2.
    for (int kind = 1; kind <= 13; ++kind) EXPECT_EQ(config()->GetUpgradeItemLevel(kind), 1) << kind;
    EXPECT_TRUE(config()->NinjaInfo.empty());
    // With no ninjas left, the highest level is reported as 1, not 0.
    EXPECT_EQ(config()->GetMaxNinjaLv(), 1);
    EXPECT_EQ(config()->GetTutorialState(2), 1);
    EXPECT_EQ(config()->GetLanguageType(), 1);
    EXPECT_EQ(config()->GetNinjaRotate(), -1);
    EXPECT_EQ(config()->GetAchieveItemRecord(1), 5);
}

TEST_F(SaveDocumentTest, ARejectedDocumentLeavesEveryKeyAndTheCopyUnchanged) {
    LoadPlayedGame();
    ExpectErrorLine("GameConfig: the save document was rejected, nothing changed");
    const std::string good = config()->GetGameData();
    // Changes or adds a single member of an otherwise valid document, so a rejection can only be
    // due to that member.
    auto with = [&good](const std::string& member, const nlohmann::json& value) {
        auto doc = nlohmann::ordered_json::parse(good);
        doc[member] = value;
        return doc.dump();
    };
    // A hundred lists inside one another, balanced and valid as JSON, so only the depth can be the
    // reason to refuse it.
    const std::string nested = std::string(100, '[') + std::string(100, ']');
    // Many cases sit on or just past a limit. 4294967296 is 2^32 and would become 0 if cut to 32
    // bits; 300 * 1024 characters exceed 256 KiB; 31 ninjas are one more than the 30 accepted in
    // the next test. The id 2147483647 fits an int, but adding one for the next ninja would
    // overflow.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"not JSON", "SeedCount=3"},
        {"not an object", "[1, 2, 3]"},
        {"not UTF-8", "{\"Upgrade\": \"\xff\xfe\"}"},
        {"deep nesting", "{\"x\": " + nested + "}"},
        {"over 256 KiB", with("unknown", std::string(300 * 1024, 'a'))},
        {"huge number", with("Gold", 1e300)},
        {"above 32 bits", with("Diamond", 4294967296LL)},
        {"fraction", with("SeedCount", 2.5)},
        {"number as text", with("Gold", "1500")},
        {"list as number", with("Ninja", 7)},
        {"negative gold", with("Gold", -5)},
        {"negative seeds", with("SeedCount", -1)},
        {"enemy level without a group", with("Enemy", 999)},
        {"ninja level without a row", with("Ninja", "1:99:0:0&")},
        {"damaged ninja entry", with("Ninja", "1:3:x:0&")},
        {"upgrade kind out of range", with("Upgrade", "14:2&")},
        {"damaged record", with("AchieveRecord", "2:-4&")},
        {"tutorial value 2", with("tutorialStep4", 2)},
        {"ninja id with a path", with("Ninja", "../1:3:0:0&")},
        {"ninja id whose next overflows", with("Ninja", "2147483647:1:-3:0&")},
        {"ninja id above the range", with("Ninja", std::to_string(SaveCodec::kMaxNinjaId + 1) + ":1:-3:0&")},
        {"more ninjas than the field has cells", with("Ninja", ManyNinjas(31))},
    };
    // Taken once, before the loop, and not renewed: a rejected document that changed something
    // would fail its own case and could not become the baseline for the next.
    const auto before = Snapshot();
    const std::string copyBefore = config()->GetGameData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture is started and stopped for each case, so the lines checked below come from
        // this document and not from an earlier one.
        engine::Log::StartCapture();
        std::string error;
        EXPECT_FALSE(config()->SetGameData(c.text, &error));
        const auto lines = engine::Log::StopCapture();
        EXPECT_FALSE(error.empty());
        ASSERT_FALSE(lines.empty());
        // Only the last line has to be the rejection; lines logged before it are allowed.
        EXPECT_NE(lines.back().text.find("rejected, nothing changed"), std::string::npos) << lines.back().text;
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(config()->GetGameData(), copyBefore);
    }
}

// The accepted side of two limits tested above: 29 ninjas plus one with the highest id make 30,
// and kMaxNinjaId itself is valid while one more is refused.
TEST_F(SaveDocumentTest, AFullFieldAndTheHighestIdAreTaken) {
    LoadPlayedGame();
    const std::string highest = std::to_string(SaveCodec::kMaxNinjaId);
    std::string error;
    // The document holds nothing but the list, which is enough, as missing members take their
    // defaults.
    EXPECT_TRUE(config()->SetGameData(R"({"Ninja": ")" + ManyNinjas(29) + highest + R"(:1:-3:0&"})", &error)) << error;
    EXPECT_EQ(config()->NinjaInfo.size(), 30u);
    // NinjaInfo is sorted by id, so the last element carries the highest one.
    EXPECT_EQ(config()->NinjaInfo.rbegin()->first, SaveCodec::kMaxNinjaId);
}

// Needs no fixture: Read and Write work on text and a GameSaveInfo alone, without a running game.
TEST(SaveDocumentReader, NamesTheMemberAtFaultAndTakesZeroForAnOldFirstLevel) {
    const auto r = SaveDocument::Read(R"({"Gold": -5})");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("\"Gold\""), std::string::npos) << r.error;
    const auto empty = SaveDocument::Read("{}");
    ASSERT_TRUE(empty.ok) << empty.error;
    EXPECT_EQ(empty.info.Enemy, 1) << "0 is the first level, as the local store reads it";
    SaveDocument::GameSaveInfo info;
    info.Ninja[4] = {2, -1.25f, 0.3333333f};
    info.tutorialStep[6] = 1;
    const auto back = SaveDocument::Read(SaveDocument::Write(info));
    ASSERT_TRUE(back.ok);
    // Compared exactly, not within a tolerance, so the text must carry enough digits to give back
    // the same float. Rounding to 0.33 would move the ninja a little with every save and load.
    EXPECT_EQ(back.info.Ninja.at(4).y, 0.3333333f);
    // The array counts from 0, so index 6 is the member tutorialStep7.
    EXPECT_EQ(back.info.tutorialStep[6], 1);
}

// Twelve backups one second apart, each holding its own number as gold, so the content tells which
// ones remain. Numbers 0 and 1 are removed; the list runs from the oldest, now number 2, to the
// newest, number 11.
TEST_F(SaveDocumentTest, BackupsKeepTheNewestTenAndRestoreWalksBack) {
    LoadPlayedGame();
    for (int i = 0; i < 12; ++i) {
        engine::WallClock::SetFixed(1'700'000'000 + i);
        ASSERT_TRUE(SaveBackup::Keep("{\"Gold\": " + std::to_string(i) + "}"));
    }
    engine::WallClock::SetFixed(std::nullopt);
    EXPECT_EQ(SaveBackup::List().size(), SaveBackup::kMaxBackups);
    EXPECT_EQ(SaveBackup::Newest(), "{\"Gold\": 11}");
    SaveBackup::DropNewest();
    EXPECT_EQ(SaveBackup::Newest(), "{\"Gold\": 10}");
    // The name carries the time padded to twelve digits, here 1700000002.
    EXPECT_NE(SaveBackup::List().front().find("backup-001700000002"), std::string::npos) << "the oldest two went";
}

TEST_F(SaveDocumentTest, ABackupThatCannotBeDeletedIsLoggedAndNoOtherGoesInItsPlace) {
    LoadPlayedGame();
    // Fills the folder exactly to its limit, so the next Keep has to remove the oldest.
    for (int i = 0; i < 10; ++i) {
        engine::WallClock::SetFixed(1'700'000'000 + i);
        ASSERT_TRUE(SaveBackup::Keep("{\"Gold\": " + std::to_string(i) + "}"));
    }
    const std::vector<std::string> ten = SaveBackup::List();
    ASSERT_EQ(ten.size(), SaveBackup::kMaxBackups);
    {
        // Holds the oldest file undeletable until the end of this block, which is why the block
        // has its own braces.
        testing_support::Undeletable stuck(ten.front());
        if (!stuck.held()) GTEST_SKIP() << "the file system keeps no immutable flag here (or we are not root)";
        engine::LogCapture log;
        engine::WallClock::SetFixed(1'700'000'010);
        EXPECT_TRUE(SaveBackup::Keep("{\"Gold\": 10}")) << "the new backup is written all the same";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveBackup: cannot delete " + ten.front() +
                                                              " (Operation not permitted); the folder keeps"));
        // The first ten names are known from before and only the new one is taken from List, so
        // the comparison below catches any other file that was deleted to get back to the limit.
        std::vector<std::string> eleven = ten;
        eleven.push_back(SaveBackup::List().back());
        EXPECT_EQ(SaveBackup::List(), eleven) << "the stuck one stays and no newer one goes in its place";
        EXPECT_EQ(SaveBackup::Newest(), "{\"Gold\": 10}");

        testing_support::Undeletable newest(eleven.back());
        // A failed drop must return false and leave the list as it was; otherwise the caller would
        // take the next older backup for the newest.
        EXPECT_FALSE(SaveBackup::DropNewest());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveBackup: cannot delete " + eleven.back() +
                                                              " (Operation not permitted); the undone load"));
        EXPECT_EQ(SaveBackup::List(), eleven);
    }
    engine::WallClock::SetFixed(std::nullopt);
    // Both files can be deleted again, so the drop now removes the backup with 10 gold and the one
    // with 9 becomes the newest.
    EXPECT_TRUE(SaveBackup::DropNewest());
    EXPECT_EQ(SaveBackup::Newest(), "{\"Gold\": 9}");
}

TEST_F(SaveDocumentTest, BackupsFollowTheOrderOfWritingWhateverTheClockSaysAndOldNamesStayListed) {
    LoadPlayedGame();
    // Backups named by the time alone, as earlier versions of the game wrote them.
    std::filesystem::create_directories(SaveBackup::Folder());
    std::ofstream(SaveBackup::Folder() + "/backup-001600000000.json") << "{\"Gold\": 1}";
    // Another older form of name, with a number and a word after the time. The entries below read
    // this one as a rolling backup.
    std::ofstream(SaveBackup::Folder() + "/backup-001600000001-01-play.json") << "{\"Gold\": 2}";
    ASSERT_EQ(SaveBackup::List().size(), 2u);
    // The clock wound years forward for eight backups, then back for the one before a load.
    for (int i = 0; i < 8; ++i) {
        engine::WallClock::SetFixed(1'800'000'000 + i);
        ASSERT_TRUE(SaveBackup::Keep("{\"Gold\": " + std::to_string(100 + i) + "}", "rolling", SaveBackup::Kind::Rolling));
    }
    engine::WallClock::SetFixed(1'700'000'000);
    ASSERT_TRUE(SaveBackup::Keep("{\"Gold\": 777}"));
    engine::WallClock::SetFixed(std::nullopt);
    const auto files = SaveBackup::List();
    ASSERT_EQ(files.size(), SaveBackup::kMaxBackups);
    // Its time, 1700000000, is earlier than the 1800000000 of the rolling ones. Sorting by time
    // would put it behind them and an undo would restore the wrong game.
    EXPECT_EQ(SaveBackup::Newest(), "{\"Gold\": 777}") << "the backup just taken is the newest";
    EXPECT_EQ(SaveBackup::ReadFile(files.back()), "{\"Gold\": 777}");
    EXPECT_NE(files.front().find("backup-001600000001-01-play"), std::string::npos) << "the oldest went first";
    // Entries runs from newest to oldest, the reverse of List, so front here matches files.back()
    // above.
    const auto entries = SaveBackup::Entries();
    ASSERT_EQ(entries.size(), SaveBackup::kMaxBackups);
    EXPECT_EQ(entries.front().gold, 777);
    EXPECT_EQ(entries.front().time, 1'700'000'000);
    EXPECT_EQ(entries.back().time, 1'600'000'001) << "an old name still tells its time";
    EXPECT_TRUE(entries.back().rolling);
    EXPECT_TRUE(entries.back().ok);
    // A second load backup in the same second is a backup of its own.
    engine::WallClock::SetFixed(1'700'000'000);
    // Time alone cannot name this one apart from the 777 backup. If it had overwritten that file,
    // the drop below could not bring 777 back.
    ASSERT_TRUE(SaveBackup::Keep("{\"Gold\": 778}"));
    engine::WallClock::SetFixed(std::nullopt);
    EXPECT_EQ(SaveBackup::Newest(), "{\"Gold\": 778}");
    SaveBackup::DropNewest();
    EXPECT_EQ(SaveBackup::Newest(), "{\"Gold\": 777}");
}

// The store file replaced by garbage and opened again, as the next start finds it.
void DamageTheStore(const std::filesystem::path& dir) {
    const std::string store = (dir / "prefs.db").string();
    // The store must be closed before its file is overwritten, so that no open connection is still
    // using the old content.
    engine::PlayerPrefs::Close();
    std::ofstream(store, std::ios::binary | std::ios::trunc) << std::string(3000, 'x');
    // Opening succeeds despite the damage: the bad file is moved to the name ending in .corrupt-1
    // and a new store takes its place.
    ASSERT_TRUE(engine::PlayerPrefs::Open(store));
    std::ifstream aside(store + ".corrupt-1", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), std::string(3000, 'x')) << "the damaged file is kept";
}

// The newer of the two backups has text for gold and lacks its closing brace, so it cannot be
// read. The restore has to pass over it and take the one written 600 seconds earlier.
TEST_F(SaveDocumentTest, ADamagedStoreIsSetAsideAndTheNewestBackupThatReadsIsRestored) {
    engine::WallClock::SetFixed(1'700'000'000);
    ASSERT_TRUE(SaveBackup::Keep(R"({"Gold": 4321, "Enemy": 2, "Ninja": "7:2:-3:0&"})"));
    engine::WallClock::SetFixed(1'700'000'600);
    ASSERT_TRUE(SaveBackup::Keep(R"({"Gold": "damaged")", "rolling", SaveBackup::Kind::Rolling));
    engine::WallClock::SetFixed(std::nullopt);
    // Done after both backups are written and before the game starts, since the restore happens on
    // the way into play.
    DamageTheStore(dir);
    ExpectErrorLine("PlayerPrefs: cannot read " + (dir / "prefs.db").string() + ": file is not a database");
    ExpectErrorLine("prefs.db was damaged; kept as ");
    GameManager* gm = StartPlaying();
    RunFor(0.2f);  // the notice comes once the field is in play
    EXPECT_EQ(ResManager::instance()->Gold, 4321);
    // The restored progress must be in the new store as well as in the wallet, or the next start
    // would find it empty.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold", 0), 4321);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Ninja", ""), "7:2:-3:0&");
    EXPECT_EQ(gm->GetNinjaCount(), 1);
    const std::string told = UIManager::instance()->AlertText();
    EXPECT_NE(told.find("restored"), std::string::npos) << told;
    // 1700000000 is 14 November 2023, 22:13 UTC, which is already the 15th further east. The check
    // stops after the first digit of the day so that it holds in either case.
    EXPECT_NE(told.find("2023-11-1"), std::string::npos) << "from when: " << told;
    // Once: the next build of the field keeps what was played since.
    ResManager::instance()->AddRes(ResManager::kGold, 5);
    gm->ReInitGame();
    RunFor(3);
    EXPECT_EQ(ResManager::instance()->Gold, 4326);
}

TEST_F(SaveDocumentTest, ADamagedStoreWithoutABackupThatReadsStartsAnewAndSaysSo) {
    // Valid JSON, but negative gold is refused by the document check, so the only backup there is
    // cannot be used.
    ASSERT_TRUE(SaveBackup::Keep(R"({"Gold": -1})"));
    DamageTheStore(dir);
    ExpectErrorLine("PlayerPrefs: cannot read " + (dir / "prefs.db").string() + ": file is not a database");
    ExpectErrorLine("prefs.db was damaged; kept as ");
    ExpectErrorLine("GameConfig: the damaged store is kept as ");
    StartPlaying();
    RunFor(0.2f);
    // The new game starts from zero; nothing is taken over from the refused backup, not even a
    // gold value of -1.
    EXPECT_EQ(ResManager::instance()->Gold, 0);
    const std::string told = UIManager::instance()->AlertText();
    EXPECT_NE(told.find("no backup"), std::string::npos) << told;
}
