// The game service on the real game scene: sign-in and its remembered setting, the ninja-level
// achievements and their catch-up, cloud save and load through the scripted service (the slot
// name, the check before the question, the confirmation, the backup and a backup that cannot be
// written, the rebuild with nothing of the old field or wallet saved over it while they still
// write, videos asked before a load, the back key meanwhile, one operation at a time), and the
// desktop service's slot folder (conflicts, damaged files, missing and read-only folders).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "battle/WeaponManager.h"
#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "engine/platform/Display.h"
#include "engine/core/Input.h"
#include "engine/widgets/UIButton.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/World.h"
#include "engine/core/WallClock.h"
#include "save/SaveBackup.h"
#include "services/DesktopGameService.h"
#include "services/GPGSIds.h"
#include "services/AdsTestSupport.h"
#include "services/GooglePlayGame.h"
#include "services/ScriptedGameService.h"
#include "services/VideoAdNetwork.h"
#include "support/FullDisk.h"
#include "support/GameTest.h"
#include "support/Undeletable.h"
#include "ui/Button_ShopAds.h"
#include "ui/UI_PopupShop.h"

using testing_support::GameTest;

namespace {

// Fixture that plays the game against a scripted game service. A test queues the player's picks in
// service->choices, opens the selection screen with ShowSelectUI, lets frames run for the
// callbacks, and then reads what the service, the preferences and the UI hold. Starting play is
// left to each test, so that preferences can be seeded before the game reads them.
class GameServiceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The shuriken pools and the wall clock outlive a test: a pool of the last one holds its
        // templates, and a clock moved there would move the slot names here.
        WeaponManager::ResetInstanceForTests();
        // The base SetUp comes first and the scripted service last, so a test starts with the
        // service holding the game's own achievement catalogue. The pointer kept here is borrowed
        // from the backend and is not deleted by the fixture.
        engine::WallClock::SetOffset(0);
        service = &gpgs::ScriptedGameService::Install();
        service->catalogue = GooglePlayGame::Catalogue();
    }
    // The service backend, the slot folder and the fixed clock are static state that would reach
    // into the next test, so each is put back here. The ads backend is reset after the base
    // teardown, in the same order as in the desktop ads fixture.
    void TearDown() override {
        gpgs::GameServiceBackend::ResetForTests();
        gpgs::DesktopGameService::SetSlotFolder("");
        engine::WallClock::SetFixed(std::nullopt);
        GameTest::TearDown();
        ads::AdBackend::ResetForTests();
    }
    GooglePlayGame* gpg() { return GooglePlayGame::instance(); }
    // The answer arrives some frames after the call, so the 0.1 s run is part of signing in. The
    // callback writes to a local by reference and has to arrive before this returns. A refused
    // sign-in fails the assertion too, but an ASSERT in a helper leaves the helper and not the
    // test that called it.
    void SignIn() {
        bool answered = false;
        gpg()->LoginGPGS([&answered](bool ok) { answered = ok; });
        RunFor(0.1f);
        ASSERT_TRUE(answered);
    }
    // Looks the text up in the game's current language, so expectations hold in whichever language
    // is set. A code without an entry gives a marker that makes the comparison fail instead of a
    // null dereference.
    std::string Word(int code) {
        const LanguageInfo* w = DataManager::instance()->GetLanguageWord(code, GameManager::instance()->GetLaunguageType());
        return w ? w->Text : "<missing>";
    }
    // Answers the load question, which is shown in the popup that also checks for ads. 1 confirms
    // and any other value closes it. The popup must already be open, so callers first run about
    // 0.3 s after ShowSelectUI.
    void Answer(int answer) {
        auto* check = UIManager::instance()->PopupCheckAds->GetComponent<UI_PopupCheckShowAds>();
        ASSERT_TRUE(check->IsOpen());
        if (answer == 1) check->OnOk(); else check->OnClose();
    }
    gpgs::ScriptedGameService* service = nullptr;
};

}  // namespace

TEST_F(GameServiceTest, SignInCatchesUpTheLevelsReachedWhileSignedOut) {
    // Each record is id, level and position. The highest level here is 12, so the catch-up covers
    // 2 to 12, and with 5 already complete on the service ten reports are left.
    engine::PlayerPrefs::SetString("Ninja", "1:12:-3.5:0&2:4:-2.5:-1&");
    service->achievements[GPGSIds::achievement_5] = 100;  // already unlocked on the service
    StartPlaying();
    SignIn();
    EXPECT_TRUE(service->reports.empty()) << "the records come 2 s after the sign-in";
    RunFor(2.1f);
    std::vector<std::string> reported;
    // The reports are collected in the order they were sent, so the comparison below checks
    // ascending levels as well as the set of them.
    for (const auto& [id, percent] : service->reports) {
        EXPECT_EQ(percent, 100);
        reported.push_back(id);
    }
    std::vector<std::string> expected;
    // The achievement list starts at level 1, so level 12 sits at index 11.
    for (int lv = 2; lv <= 12; ++lv)
        if (lv != 5) expected.push_back(gpg()->ninjaLvAchieve[static_cast<size_t>(lv - 1)]);
    EXPECT_EQ(reported, expected) << "levels 2 to 12 not yet complete; never 13";
    // The default of -1 tells a setting that was never written from one written as 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GooglePlayLogin", -1), 1);
}

TEST_F(GameServiceTest, LevelAchievementsAreReportedFromTwoOnAndNotWhileTheServiceIsOff) {
    StartPlaying();
    SignIn();
    RunFor(2.1f);
    // The catch-up's 2 s have passed by now. Clearing what it sent leaves just the direct calls
    // below to be counted.
    service->reports.clear();
    gpg()->SetAchievementNinjaLevel(1);
    gpg()->SetAchievementNinjaLevel(2);
    // Of the three calls only level 2 may report: level 1 has no report and 31 lies beyond the
    // thirty levels of the catalogue.
    gpg()->SetAchievementNinjaLevel(31);
    ASSERT_EQ(service->reports.size(), 1u);
    EXPECT_EQ(service->reports[0].first, GPGSIds::achievement_2);
    // Level 3 has not been reported before, so a count that stays at 1 shows the switch at work
    // and not a filter on repeats. The same switch holds back the achievement screen.
    gpg()->useGooglePlayGame = false;
    gpg()->SetAchievementNinjaLevel(3);
    gpg()->ShowAchievementUI();
    EXPECT_EQ(service->reports.size(), 1u);
    EXPECT_EQ(service->achievementScreens, 0);
    gpg()->useGooglePlayGame = true;
    UIManager::instance()->OpenGooglePlayAchieve();
    EXPECT_EQ(service->achievementScreens, 1);
}

TEST_F(GameServiceTest, TheAchievementPopupsEntryToTheScreenIsDeadOnceItsCloseBegan) {
    StartPlaying();
    UIManager* ui = UIManager::instance();
    engine::Transform* entry = nullptr;
    // Invokes the button's handler directly, past input and hit testing, so the refusal after the
    // close has to come from the game's own logic. The entry is captured by reference because it
    // is found only once the popup is open.
    auto press = [&entry] { entry->gameObject()->GetComponent<engine::Button>()->onClick.Invoke(); };
    ui->OnAchieve();
    RunFrames(1);
    entry = ui->PopupAchieve->transform()->Find("Panel/OpenGooglePlayAchieve");
    ASSERT_NE(entry, nullptr);
    press();
    EXPECT_EQ(service->achievementScreens, 1);
    // No frame runs between the close and the second press, so the popup is still on its way out
    // when the handler is called.
    ui->ClosePopup();
    press();
    EXPECT_EQ(service->achievementScreens, 1);
}

// Walks through a refused sign-in, an accepted one, a sign-out, and a sign-in when the service
// already counts the player as authenticated. The flag and the stored setting have to agree after
// each success and after the sign-out.
TEST_F(GameServiceTest, SignInStateAndItsSettingFollowBothPathsAndTheSignOut) {
    StartPlaying();
    service->signInSucceeds = false;
    std::vector<int> answers;
    gpg()->LoginGPGS([&answers](bool ok) { answers.push_back(ok); });
    RunFor(0.1f);
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_FALSE(gpg()->bLogin());
    service->signInSucceeds = true;
    SignIn();
    EXPECT_TRUE(gpg()->bLogin());
    gpg()->LogoutGPGS();
    EXPECT_FALSE(gpg()->bLogin());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GooglePlayLogin", -1), 0);
    // Signed in on the service already (an earlier run): the flag is set on that path too.
    service->Authenticate(nullptr);
    RunFor(0.1f);
    // Counted after the direct authentication above, so any increase would come from LoginGPGS
    // itself.
    const int authentications = service->authentications;
    // No frames run after this call: with the service already authenticated, the answer, the flag
    // and the setting are all in place when it returns.
    gpg()->LoginGPGS([&answers](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(service->authentications, authentications) << "no second authentication";
    EXPECT_EQ(answers.back(), 1);
    EXPECT_TRUE(gpg()->bLogin());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GooglePlayLogin", -1), 1);
}

TEST_F(GameServiceTest, SavingIntoANewSlotNamesItFrom2018AndAnExistingSlotKeepsItsName) {
    // Set before play starts so that the game takes 1234 as its balance and writes it into the
    // saved document.
    engine::PlayerPrefs::SetInt("Gold", 1234);
    StartPlaying();
    SignIn();
    // One day and 5 s after the slot epoch is 86400 + 5 = 86405, the number expected in the slot
    // name. The clock stays fixed for the whole test, so the later new slot falls in the same
    // second.
    engine::WallClock::SetFixed(GooglePlayGame::kSlotEpochUnix + 86400 + 5);
    service->choices.push_back({gpgs::SelectUIStatus::SavedGameSelected, ""});
    gpg()->ShowSelectUI(false);
    RunFor(0.3f);
    ASSERT_EQ(service->screens.size(), 1u);
    EXPECT_EQ(service->screens[0].title, "Select Save Game");
    EXPECT_EQ(service->screens[0].maxDisplayedSlots, 10);
    EXPECT_TRUE(service->screens[0].showCreate);
    EXPECT_FALSE(service->screens[0].showDelete);
    ASSERT_EQ(service->slots.size(), 1u);
    const std::string name = service->slots.begin()->first;
    // rfind with position 0 is a prefix test. What follows the dash differs from run to run and is
    // not compared.
    EXPECT_EQ(name.rfind("ShadowRiserSave_86405-", 0), 0u) << name;
    // The scripted service would take any key, but the desktop service takes plain names only, so
    // a generated name has to pass its rule as well.
    EXPECT_TRUE(gpgs::DesktopGameService::IsPlainName(name)) << name;
    const auto& slot = service->slots.at(name);
    EXPECT_EQ(nlohmann::json::parse(slot.data)["Gold"], 1234);
    EXPECT_EQ(slot.meta.Description.rfind("Saved game at ", 0), 0u) << slot.meta.Description;
    EXPECT_GE(slot.meta.TotalTimePlayedSeconds, 0);
    EXPECT_EQ(UIManager::instance()->AlertText(), Word(WordCode::Done));
    EXPECT_FALSE(UIManager::instance()->Loading->activeSelf());

    // One more gold makes 1235. Saving into the named slot must replace its document and leave the
    // slot count at 1.
    ResManager::instance()->AddRes(ResManager::kGold, 1);
    service->choices.push_back({gpgs::SelectUIStatus::SavedGameSelected, name});
    gpg()->ShowSelectUI(false);
    RunFor(0.3f);
    EXPECT_EQ(service->slots.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(service->slots.at(name).data)["Gold"], 1235);

    // A second new slot within the same second is a slot of its own: the first one keeps its save.
    ResManager::instance()->AddRes(ResManager::kGold, 1);
    // The wallet now holds 1236. If the new slot reused the first name, the count would stay at 1
    // and the first slot would no longer read 1235.
    service->choices.push_back({gpgs::SelectUIStatus::SavedGameSelected, ""});
    gpg()->ShowSelectUI(false);
    RunFor(0.3f);
    ASSERT_EQ(service->slots.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(service->slots.at(name).data)["Gold"], 1235);
}

TEST_F(GameServiceTest, NewSlotNamesOfOneSecondNeverRepeat) {
    // Two installs sharing a folder each make their own names: a random part besides the time.
    std::set<std::string> names;
    // The same second goes into all 1000 names and the set drops duplicates, so a single repeat
    // would make the size fall short.
    for (int i = 0; i < 1000; ++i) names.insert(GooglePlayGame::NewSlotName(GooglePlayGame::kSlotEpochUnix + 7));
    EXPECT_EQ(names.size(), 1000u);
    for (const std::string& n : names) {
        EXPECT_EQ(n.rfind("ShadowRiserSave_7-", 0), 0u) << n;
        EXPECT_TRUE(gpgs::DesktopGameService::IsPlainName(n)) << n;
    }
}

// Runs one load twice: first declined, which must leave no trace, then confirmed while old writers
// and a rewarded video are still active. The loaded document goes to the preferences at once and
// the field is rebuilt from it later, so the test checks the state inside that window and again
// after it.
TEST_F(GameServiceTest, ALoadAsksFirstDecliningChangesNothingConfirmingRebuildsFromTheSlot) {
    // Three ninjas, 50 gold and 3 diamonds differ from the slot's two ninjas, 900 and 7, so
    // anything left from the old progress shows up in the checks at the end.
    engine::PlayerPrefs::SetString("Ninja", "1:2:-3.5:0&2:2:-2.5:-1&3:1:-3.5:-2&");
    engine::PlayerPrefs::SetInt("Gold", 50);
    engine::PlayerPrefs::SetInt("Diamond", 3);
    ads_test::UseScripted();
    StartPlaying();
    SignIn();
    service->slots["ShadowRiserSave_7"] = {{"ShadowRiserSave_7", "Saved game at then", 100, 0},
                                           R"({"SeedCount": 4, "Gold": 900, "Diamond": 7, "Enemy": 3,
                                               "Ninja": "8:5:-3:0&9:4:-2:-1&", "tutorialStep1": 1})"};
    service->choices.push_back({gpgs::SelectUIStatus::SavedGameSelected, "ShadowRiserSave_7"});
    gpg()->ShowSelectUI(true);
    RunFor(0.3f);
    EXPECT_EQ(service->screens.back().title, "Select Load Game");
    EXPECT_FALSE(service->screens.back().showCreate);
    EXPECT_EQ(UIManager::instance()->currentPopup(), UIManager::instance()->PopupCheckAds.get());
    // The game stands still under the question.
    const std::string before = GameConfig::instance()->GetGameData();
    // Declining must also leave no backup and free the service for the next operation, which the
    // second load below depends on.
    Answer(0);
    RunFor(0.05f);
    EXPECT_EQ(GameConfig::instance()->GetGameData(), before);
    EXPECT_TRUE(SaveBackup::List().empty());
    EXPECT_FALSE(gpg()->IsBusy());

    // The free-gold button's video (2000 gold) is on its way; it ends 1.8 s after the tap, while
    // the load confirmed 1.5 s after the tap is being applied.
    GameManager* gm = GameManager::instance();
    UIManager::instance()->Ads2->BuyItem();
    // 1.2 s here and 0.3 s for the question put the confirmation 1.5 s after the tap. The video
    // then ends 0.3 s into the 0.5 s rebuild.
    RunFor(1.2f);
    service->choices.push_back({gpgs::SelectUIStatus::SavedGameSelected, "ShadowRiserSave_7"});
    gpg()->ShowSelectUI(true);
    RunFor(0.3f);
    // Taken immediately before the confirmation, as the document the backup has to match at the
    // end.
    const std::string atLoad = GameConfig::instance()->GetGameData();
    Answer(1);
    EXPECT_FALSE(gm->IsGameStarted());
    EXPECT_TRUE(gm->IsPause());
    EXPECT_FALSE(gm->IsSeedGeneratorRunning()) << "the seed generator stops before the document is applied";
    EXPECT_FALSE(gm->IsThiefTimerRunning());
    // Already the loaded value, with no frame run since the answer. From here until the rebuild
    // the preferences are ahead of the game in memory, so a late save from memory would overwrite
    // them.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold", 0), 900);
    // Writers that are still about: the seed generator (started again, a seed a frame from an
    // empty store), a kill's gold, a shop item's time, a tutorial step, and the video paying.
    GameManager::SceneValues fast = gm->GetScene();
    // A creation time of 0 makes the generator add seeds as fast as frames run, which gives the
    // window as many attempted saves as possible.
    fast.SeedCreateTime = 0;
    gm->SetScene(fast);
    gm->SetSeedCountForTest(0);
    gm->StartSeedGenerator();
    ResManager::instance()->AddRes(ResManager::kGold, 5);
    GameConfig::instance()->SaveShopItemTime(3, 12345);
    GameConfig::instance()->SetTutorialState(2);
    // Through the 0.5 s of the rebuild nothing of the old field or wallet is saved over the loaded
    // progress.
    RunFor(0.45f);
    // Slowed down again before the window closes. With a creation time of 0 the generator would
    // add seeds after the rebuild, and the count could not be checked as exactly 4.
    fast.SeedCreateTime = 10;
    gm->SetScene(fast);
    EXPECT_TRUE(GameConfig::instance()->IsApplyingLoad()) << "still in the window";
    EXPECT_EQ(UIManager::instance()->AlertText(), ResManager::VideoVoidedText()) << "the video ended in the window";
    // These are the slot's values. Each writer started above would have left something else here,
    // such as a different seed count or 905 gold.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Ninja", ""), "8:5:-3:0&9:4:-2:-1&");
    EXPECT_EQ(engine::PlayerPrefs::GetString("SeedCount", ""), "4");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold", 0), 900);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Diamond", 0), 7);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShopItemTime_3", 0), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShopItemTime_10", 0), 0) << "the unpaid video's item is not spent";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorial_2", 0), 0);
    RunFor(1.2f);
    EXPECT_TRUE(gm->IsGameStarted());
    // From here the checks are on the rebuilt game in memory and on the labels, which must show
    // the same values as the preferences.
    ASSERT_EQ(gm->GetNinjaCount(), 2);
    EXPECT_EQ(gm->GetSeedCount(), 4);
    EXPECT_EQ(GameConfig::instance()->GetEnemyLevel(), 3);
    EXPECT_EQ(ResManager::instance()->Gold, 900) << "the loaded balance exactly";
    EXPECT_EQ(ResManager::instance()->Diamond, 7);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold", 0), 900);
    EXPECT_EQ(UIManager::instance()->Gold->text, "900");
    EXPECT_EQ(UIManager::instance()->SeedStep->text, "4/" + std::to_string(gm->GetMaxSeedCount()));
    // The loaded ids are 8 and 9. Starting lower could give a new ninja an id that is already in
    // use.
    EXPECT_GE(gm->GetNinjaCreateIndex(), 10) << "new ninjas continue above the loaded ids";
    // One backup after two loads: the declined one made none.
    ASSERT_EQ(SaveBackup::List().size(), 1u);
    EXPECT_EQ(SaveBackup::Newest(), atLoad) << "the progress of before the load is kept";
    EXPECT_FALSE(gpg()->IsBusy());
    // Saves work again once the rebuild took the loaded copy.
    ResManager::instance()->AddRes(ResManager::kGold, 5);
    // 900 + 5. The 5 gold added during the rebuild is gone; had it been kept, this would be 910.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold", 0), 905);
}

TEST_F(GameServiceTest, OneCloudOperationAtATimeAndFailuresSayFailedError) {
    StartPlaying();
    SignIn();
    service->slots["ShadowRiserSave_1"] = {{"ShadowRiserSave_1", "", 5, 0}, R"({"Gold": 1})"};
    service->choices.push_back({gpgs::SelectUIStatus::SavedGameSelected, "ShadowRiserSave_1"});
    gpg()->ShowSelectUI(true);
    RunFor(0.3f);  // the confirmation is up: the load is still running
    // A save asked for while the load waits for its answer. It must be turned away before a
    // selection screen opens, so the screen count stays at 1.
    gpg()->ShowSelectUI(false);
    RunFor(0.2f);
    EXPECT_EQ(service->screens.size(), 1u);
    EXPECT_EQ(UIManager::instance()->AlertText(), GooglePlayGame::kBusyAlert);
    // The waiting question holds the service busy. Declining it ends the operation, and the cases
    // below can start.
    Answer(0);
    RunFor(2.0f);

    service->readFails = true;
    service->choices.push_back({gpgs::SelectUIStatus::SavedGameSelected, "ShadowRiserSave_1"});
    gpg()->ShowSelectUI(true);
    RunFor(0.3f);
    EXPECT_EQ(UIManager::instance()->AlertText(), GooglePlayGame::kFailedAlert);
    EXPECT_FALSE(UIManager::instance()->Loading->activeSelf());
    RunFor(2.0f);
    service->commitFails = true;
    service->choices.push_back({gpgs::SelectUIStatus::SavedGameSelected, ""});
    gpg()->ShowSelectUI(false);
    RunFor(0.3f);
    EXPECT_EQ(UIManager::instance()->AlertText(), GooglePlayGame::kFailedAlert);
    EXPECT_FALSE(gpg()->IsBusy());

    // A damaged slot is refused before the question, with nothing changed.
    RunFor(2.0f);
    // Reading works again, so the slot's content reaches the game's own check.
    service->readFails = false;
    ExpectErrorLine("the saved game is not loaded: \"Gold\" is -3");
    // Valid JSON with a value out of range: the check before the question looks at the values and
    // not just at the syntax.
    service->slots["ShadowRiserSave_1"].data = R"({"Gold": -3})";
    const std::string before = GameConfig::instance()->GetGameData();
    service->choices.push_back({gpgs::SelectUIStatus::SavedGameSelected, "ShadowRiserSave_1"});
    gpg()->ShowSelectUI(true);
    RunFor(0.3f);
    EXPECT_FALSE(UIManager::instance()->PopupCheckAds->activeSelf()) << "no question for a slot that cannot load";
    EXPECT_EQ(UIManager::instance()->AlertText(), GooglePlayGame::kDamagedAlert);
    EXPECT_FALSE(gpg()->IsBusy());
    EXPECT_EQ(GameConfig::instance()->GetGameData(), before);
    // Play was never stopped and no backup was made, so the refusal came before any step of the
    // load.
    EXPECT_TRUE(GameManager::instance()->IsGameStarted());
    EXPECT_TRUE(SaveBackup::List().empty());
}

TEST_F(GameServiceTest, ACloudLoadWhoseBackupCannotBeWrittenChangesNothingAndSaysSo) {
    StartPlaying();
    SignIn();
    // 40 gold in play against 900 in the slot tells afterwards which progress is in force.
    ResManager::instance()->AddRes(ResManager::kGold, 40);
    service->slots["ShadowRiserSave_1"] = {{"ShadowRiserSave_1", "", 5, 0}, R"({"Gold": 900, "SeedCount": 1})"};
    service->choices.push_back({gpgs::SelectUIStatus::SavedGameSelected, "ShadowRiserSave_1"});
    gpg()->ShowSelectUI(true);
    RunFor(0.3f);
    const std::string before = GameConfig::instance()->GetGameData();
    ExpectErrorLine("/backups/backup-");  // the full disk refuses the backup
    ExpectErrorLine("the progress could not be backed up; nothing is replaced");
    {
        // The disk is full only while the answer is handled, so the backup has to be attempted
        // inside that call. A backup put off to a later frame would succeed, and the load would go
        // through.
        testing_support::FullDisk full;
        Answer(1);
    }
    // Checked with no frame run since the answer: a failed backup must end the load before the
    // window that blocks saves is opened.
    EXPECT_FALSE(GameConfig::instance()->IsApplyingLoad());
    RunFor(0.2f);
    EXPECT_EQ(UIManager::instance()->AlertText(), GooglePlayGame::kBackupFailedAlert);
    RunFor(2.0f);
    // More than 2 s later, longer than a rebuild takes, the whole document is still the one from
    // before the answer.
    EXPECT_EQ(GameConfig::instance()->GetGameData(), before);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold", 0), 40);
    EXPECT_EQ(ResManager::instance()->Gold, 40);
    EXPECT_TRUE(GameManager::instance()->IsGameStarted());
    EXPECT_FALSE(GameManager::instance()->IsPause());
    EXPECT_TRUE(SaveBackup::List().empty());
    EXPECT_FALSE(gpg()->IsBusy());
}

TEST_F(GameServiceTest, TheBackKeyDuringTheRebuildLeavesNoPopupBehindAndPlayResumes) {
    StartPlaying();
    SignIn();
    service->slots["ShadowRiserSave_1"] = {{"ShadowRiserSave_1", "", 5, 0}, R"({"Gold": 900, "SeedCount": 1})"};
    service->choices.push_back({gpgs::SelectUIStatus::SavedGameSelected, "ShadowRiserSave_1"});
    gpg()->ShowSelectUI(true);
    RunFor(0.3f);
    Answer(1);
    // 0.2 s into the 0.5 s rebuild, so the key press below falls inside it.
    RunFor(0.2f);
    // Press and release each get a frame of their own, so the game sees the key go down and come
    // up as two separate events.
    auto backKey = [this] {
        engine::Input::InjectKey(engine::KeyCode::Escape, true);
        RunFrames(1);
        engine::Input::InjectKey(engine::KeyCode::Escape, false);
        RunFrames(1);
    };
    backKey();
    UIManager* ui = UIManager::instance();
    EXPECT_FALSE(ui->PopupExit->activeSelf()) << "nothing opens under the loading indicator";
    // Well past the end of the rebuild. A popup that the key had opened or queued under the
    // indicator would be visible by now, or would keep the game paused.
    RunFor(1.7f);
    GameManager* gm = GameManager::instance();
    ASSERT_TRUE(gm->IsGameStarted());
    EXPECT_EQ(ui->currentPopup(), nullptr);
    EXPECT_FALSE(ui->PopupExit->activeSelf());
    EXPECT_FALSE(gm->IsPause());
    // Once play runs again the back key asks as ever.
    backKey();
    EXPECT_EQ(ui->currentPopup(), ui->PopupExit.get());
    EXPECT_TRUE(ui->PopupExit->activeSelf());
    EXPECT_TRUE(gm->IsPause());
}

TEST_F(GameServiceTest, TheSecondNetworksVideoAskedBeforeALoadPaysNothingAfterIt) {
    ads_test::UseScripted();
    StartPlaying();
    std::vector<int> before, after;
    VideoAdNetwork::instance()->ShowRewardedAd([&before](int r) { before.push_back(r); });
    // An empty load window, opened and closed while the video still runs, stands for a whole load.
    // The window is shut again when the video ends, so the reward has to be refused because a load
    // happened since the request and not because one is going on.
    GameConfig::instance()->BeginLoad();
    GameConfig::instance()->EndLoad();
    RunFor(1.2f);
    EXPECT_EQ(before, std::vector<int>{0}) << "watched to the end, but for the progress replaced";
    RunFor(0.2f);
    EXPECT_EQ(UIManager::instance()->AlertText(), ResManager::VideoVoidedText());
    // The same network asked after the load pays as usual, so the refusal belongs to the earlier
    // request and does not stick.
    VideoAdNetwork::instance()->ShowRewardedAd([&after](int r) { after.push_back(r); });
    RunFor(1.2f);
    EXPECT_EQ(after, std::vector<int>{1});
}

TEST_F(GameServiceTest, ASlotThatCannotBeOpenedOnlyHidesTheLoadingIndicator) {
    StartPlaying();
    SignIn();
    service->slots["ShadowRiserSave_1"] = {{"ShadowRiserSave_1", "", 5, 0}, R"({"Gold": 1})"};
    service->openFails = true;
    // Both directions run in one game, so an operation left busy by the failed load would also
    // spoil the save after it. Unlike a failed read or commit, a failed open shows no alert.
    for (bool load : {true, false}) {
        SCOPED_TRACE(load ? "load" : "save");
        service->choices.push_back({gpgs::SelectUIStatus::SavedGameSelected, "ShadowRiserSave_1"});
        gpg()->ShowSelectUI(load);
        RunFor(0.3f);
        EXPECT_FALSE(UIManager::instance()->Loading->activeSelf());
        EXPECT_EQ(UIManager::instance()->AlertText(), "");
        EXPECT_FALSE(UIManager::instance()->PopupCheckAds->activeSelf());
        EXPECT_FALSE(gpg()->IsBusy());
    }
}

// ---- the desktop service's slot folder ----

namespace {

// Fixture for the desktop service working on a real folder inside the test's directory. Files are
// planted directly with Write and then seen through the service by ReadSlot and Commit, which wait
// for its callbacks.
class DesktopSlotTest : public GameServiceTest {
protected:
    // The base SetUp installs the scripted service, so the desktop one has to replace it
    // afterwards and before the game loads. The inherited service pointer no longer names the
    // current backend and is not used by these tests. The folder is made here because the service
    // does not create it.
    void SetUp() override {
        GameServiceTest::SetUp();
        gpgs::GameServiceBackend::Use(std::make_unique<gpgs::DesktopGameService>());
        desktop = gpgs::GameServiceBackend::CurrentAs<gpgs::DesktopGameService>();
        slots = dir / "synced";
        std::filesystem::create_directories(slots);
        gpgs::DesktopGameService::SetSlotFolder(slots.string());
        LoadGame();
        desktop->Activate();
        desktop->Authenticate(nullptr);
        RunFor(0.1f);
    }
    // Writes raw bytes under any file name, past the service's own checks, so that conflict copies
    // and damaged files can be planted. The temporary stream closes at the end of the statement,
    // so the file is complete for the next line.
    void Write(const std::string& file, const std::string& text) { std::ofstream(slots / file, std::ios::binary) << text; }
    // Builds a slot file around a save document. The document goes in as a string, so it can be
    // damaged while the file around it still parses. The modified time is always 1, which leaves
    // played time to tell versions apart.
    static std::string Slot(const std::string& name, int played, const std::string& data) {
        return nlohmann::json{{"name", name}, {"description", "d"}, {"playedTime", played}, {"modified", 1}, {"data", data}}.dump();
    }
    // Keeps three outcomes apart: the slot's bytes on success, a marker for a failure status, and
    // another marker if no callback came within 0.1 s. Only the file name is filled in, so the
    // service has to find the slot by name.
    std::string ReadSlot(const std::string& name) {
        std::string got = "<none>";
        gpgs::SavedGameMetadata meta;
        meta.Filename = name;
        desktop->ReadBinaryData(meta, [&got](gpgs::SavedGameRequestStatus s, std::vector<uint8_t> bytes) {
            got = s == gpgs::SavedGameRequestStatus::Success ? std::string(bytes.begin(), bytes.end()) : "<failed>";
        });
        RunFor(0.1f);
        return got;
    }
    // Starts from TimeoutError so that a callback that never comes cannot pass for success. The
    // played time matters to callers, because it decides which version of a slot wins a later
    // read.
    gpgs::SavedGameRequestStatus Commit(const std::string& name, const std::string& data, int played) {
        auto status = gpgs::SavedGameRequestStatus::TimeoutError;
        gpgs::SavedGameMetadata meta;
        meta.Filename = name;
        gpgs::SavedGameMetadataUpdate update;
        update.playedTimeSeconds = played;
        desktop->CommitUpdate(meta, update, {data.begin(), data.end()},
                              [&status](gpgs::SavedGameRequestStatus s, gpgs::SavedGameMetadata) { status = s; });
        RunFor(0.1f);
        return status;
    }
    gpgs::DesktopGameService* desktop = nullptr;
    // The slot folder, a subfolder of the test's directory, so that a name climbing out of it
    // would land where the test can look.
    std::filesystem::path slots;
};

}  // namespace

TEST_F(DesktopSlotTest, TheLongestPlayedVersionWinsAndTheNextCommitSettlesTheConflict) {
    const std::string shorter = R"({"Gold": 1})", longer = R"({"Gold": 2})", newer = R"({"Gold": 3})";
    Write("ShadowRiserSave_5.json", Slot("ShadowRiserSave_5", 100, shorter));
    // Another file name but the same name inside: versions are grouped by the name in the file,
    // which is how a sync tool's renamed copy is recognised. 900 s against 100 s makes this one
    // win.
    Write("ShadowRiserSave_5 (conflicted copy).json", Slot("ShadowRiserSave_5", 900, longer));
    EXPECT_EQ(ReadSlot("ShadowRiserSave_5"), longer);
    ASSERT_EQ(desktop->ListSlots().size(), 1u);
    EXPECT_EQ(desktop->ListSlots()[0].TotalTimePlayedSeconds, 900);
    // The new version is written to the slot's own file, and the copy it replaces is removed.
    EXPECT_EQ(Commit("ShadowRiserSave_5", newer, 950), gpgs::SavedGameRequestStatus::Success);
    EXPECT_FALSE(std::filesystem::exists(slots / "ShadowRiserSave_5 (conflicted copy).json"));
    EXPECT_EQ(ReadSlot("ShadowRiserSave_5"), newer);
    EXPECT_EQ(ReadSlot("ShadowRiserSave_6"), "") << "a slot that was never written reads as no bytes";
}

TEST_F(DesktopSlotTest, ASettledVersionThatCannotBeDeletedIsLoggedAndTheCommitStands) {
    Write("ShadowRiserSave_5.json", Slot("ShadowRiserSave_5", 100, R"({"Gold": 1})"));
    Write("ShadowRiserSave_5 (copy).json", Slot("ShadowRiserSave_5", 900, R"({"Gold": 2})"));
    const std::string copy = (slots / "ShadowRiserSave_5 (copy).json").string();
    // Holds the copy undeletable for as long as this object lives, so it has to stay in scope
    // through the commit and the checks.
    testing_support::Undeletable stuck(copy);
    if (!stuck.held()) GTEST_SKIP() << "the file system keeps no immutable flag here (or we are not root)";
    engine::LogCapture log;
    // 950 s has to exceed the stuck copy's 900 s. Both files remain, and the later read picks the
    // longer played one, so a smaller number would bring the old save back.
    EXPECT_EQ(Commit("ShadowRiserSave_5", R"({"Gold": 3})", 950), gpgs::SavedGameRequestStatus::Success);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Game service: cannot delete " + copy +
                                                          " (Operation not permitted); the slot keeps an old version"));
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(ReadSlot("ShadowRiserSave_5"), R"({"Gold": 3})") << "the longest played version is the new one";
}

TEST_F(DesktopSlotTest, DamagedAndHostileSlotFilesAreLeftOut) {
    // One damaged file of each kind and one good one. A file that does not parse or validate must
    // be skipped without ending the listing for the others.
    Write("empty.json", "");
    // The first 30 characters of a proper slot file end in the middle of the JSON object.
    Write("cut.json", Slot("ShadowRiserSave_1", 5, "x").substr(0, 30));
    // The byte E9 directly before a quote is not valid UTF-8, which JSON text has to be.
    Write("latin1.json", "{\"name\": \"ShadowRiserSave_2\xe9\"}");
    // The file itself has a harmless name; it is the name inside that points out of the folder.
    Write("path.json", Slot("../../escape", 5, "x"));
    // Parses as JSON, but the description is a number and the played time a string, so reading the
    // fields without checking their types would fail.
    Write("types.json", R"({"name": "ShadowRiserSave_3", "description": 1, "playedTime": "9", "modified": 1, "data": ""})");
    // Balanced brackets 50000 deep are valid JSON, but handling them with one call per level could
    // exhaust the stack.
    Write("deep.json", std::string(50000, '[') + std::string(50000, ']'));
    Write("good.json", Slot("ShadowRiserSave_4", 5, "ok"));
    const auto listed = desktop->ListSlots();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].Filename, "ShadowRiserSave_4");
    // The name rule holds for writing as well, and is reported as bad input rather than as a
    // storage failure. From the slot folder this name would resolve to the path checked on the
    // next line.
    EXPECT_EQ(Commit("../escape", "x", 1), gpgs::SavedGameRequestStatus::BadInputError);
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.json"));
}

// A long description is shortened to whole characters: the selection screen and the state
// document take it as it is, and a cut inside a character would make it invalid UTF-8.
TEST_F(DesktopSlotTest, ALongDescriptionIsShortenedToWholeCharacters) {
    std::string korean;
    // 80 characters of three bytes make 240 bytes. The expected 198 bytes are 66 characters; a
    // 67th would end at byte 201.
    for (int i = 0; i < 80; ++i) korean += "\xEC\xA0\x80";  // three bytes each
    Write("ShadowRiserSave_7.json", nlohmann::json{{"name", "ShadowRiserSave_7"}, {"description", korean},
                                                   {"playedTime", 5}, {"modified", 1}, {"data", "x"}}.dump());
    const auto listed = desktop->ListSlots();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].Description, korean.substr(0, 198)) << "66 whole characters";
    // The JSON library throws when it dumps invalid UTF-8, so this fails if the cut ever lands
    // inside a character.
    EXPECT_NO_THROW((void)nlohmann::json(listed[0].Description).dump());
}

TEST_F(DesktopSlotTest, AMissingOrUnwritableSlotFolderFailsAndLosesNothing) {
    // The slot's own file cannot be replaced (a folder in its place, which root meets too): the
    // commit fails and the other version of the slot stays.
    Write("ShadowRiserSave_1 (copy).json", Slot("ShadowRiserSave_1", 5, R"({"Gold": 7})"));
    // The folder sits exactly where the commit has to put its file, so the write fails even for a
    // user whom permissions do not stop.
    std::filesystem::create_directory(slots / "ShadowRiserSave_1.json");
    ExpectErrorLine("ShadowRiserSave_1.json: Is a directory");
    ExpectErrorLine("Game service: cannot write " + (slots / "ShadowRiserSave_1.json").string());
    EXPECT_EQ(Commit("ShadowRiserSave_1", R"({"Gold": 8})", 9), gpgs::SavedGameRequestStatus::InternalError);
    // The older version has to be removed only after the new one is in place; removed first, it
    // would be lost here together with the failed write.
    EXPECT_EQ(ReadSlot("ShadowRiserSave_1"), R"({"Gold": 7})");
    EXPECT_TRUE(std::filesystem::exists(slots / "ShadowRiserSave_1 (copy).json"));
    // A file where the folder should be.
    const auto file = dir / "not-a-folder";
    std::ofstream(file) << "x";
    gpgs::DesktopGameService::SetSlotFolder(file.string());
    ExpectErrorLine("the slot folder " + file.string() + " does not exist");
    EXPECT_EQ(Commit("ShadowRiserSave_1", "x", 9), gpgs::SavedGameRequestStatus::InternalError);
    // A folder that cannot be read is a failure, unlike a slot that was never written in a working
    // folder, which reads successfully as no bytes. Mixing the two up would make unreachable saves
    // look absent.
    EXPECT_EQ(ReadSlot("ShadowRiserSave_1"), "<failed>");
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    gpgs::DesktopGameService::SetSlotFolder((dir / "not-mounted").string());
    ExpectErrorLine("the slot folder " + (dir / "not-mounted").string() + " does not exist");
    EXPECT_EQ(Commit("ShadowRiserSave_1", "x", 9), gpgs::SavedGameRequestStatus::InternalError);
    // The commit must not make the folder itself, or the save would go to a place the player's
    // real slot folder is not.
    EXPECT_FALSE(std::filesystem::exists(dir / "not-mounted"));
    EXPECT_EQ(ReadSlot("ShadowRiserSave_1"), "<failed>");
}

TEST_F(DesktopSlotTest, ADamagedVersionNeverHidesOrRemovesTheGoodOne) {
    // The damaged document lacks its closing brace, while the slot file around it is intact.
    // Whether a version reads is therefore judged by the save inside it.
    const std::string good = R"({"Gold": 42})", damaged = R"({"Gold": "lots")";
    Write("ShadowRiserSave_5.json", Slot("ShadowRiserSave_5", 900, damaged));
    Write("ShadowRiserSave_5 (conflicted copy).json", Slot("ShadowRiserSave_5", 100, good));
    EXPECT_EQ(ReadSlot("ShadowRiserSave_5"), good) << "the longest played of the versions that read";
    ASSERT_EQ(desktop->ListSlots().size(), 1u);
    // The listing describes the version a read would return, so it shows 100 s although the
    // damaged one claims 900.
    EXPECT_EQ(desktop->ListSlots()[0].TotalTimePlayedSeconds, 100);
    // What is committed does not read as progress: the good version is not settled away.
    EXPECT_EQ(Commit("ShadowRiserSave_5", "", 950), gpgs::SavedGameRequestStatus::Success);
    EXPECT_TRUE(std::filesystem::exists(slots / "ShadowRiserSave_5 (conflicted copy).json"));
    EXPECT_EQ(ReadSlot("ShadowRiserSave_5"), good);
    // A commit that reads settles the conflict.
    EXPECT_EQ(Commit("ShadowRiserSave_5", R"({"Gold": 43})", 960), gpgs::SavedGameRequestStatus::Success);
    EXPECT_FALSE(std::filesystem::exists(slots / "ShadowRiserSave_5 (conflicted copy).json"));
    EXPECT_EQ(ReadSlot("ShadowRiserSave_5"), R"({"Gold": 43})");
    // No version reads: the longest played is handed on, for the game to refuse with its reason.
    Write("ShadowRiserSave_6.json", Slot("ShadowRiserSave_6", 10, "short"));
    // 20 s beats 10 s although neither document reads. The bytes come back with a success status,
    // so the refusal is left to the game's own check of a loaded document.
    Write("ShadowRiserSave_6 (copy).json", Slot("ShadowRiserSave_6", 20, damaged));
    EXPECT_EQ(ReadSlot("ShadowRiserSave_6"), damaged);
}

TEST_F(DesktopSlotTest, TheAchievementScreenListsTheThirtyLevelsWithTheirState) {
    desktop->SetCatalogue(GooglePlayGame::Catalogue());
    desktop->ReportProgress(GPGSIds::achievement_2, 100, nullptr);
    desktop->ReportProgress(GPGSIds::achievement_3, 100, nullptr);
    RunFor(0.1f);
    UIManager::instance()->OpenGooglePlayAchieve();
    RunFor(0.1f);
    engine::Transform* rows = nullptr;
    // The canvas may hang under any root object, so every root is searched by path. The rows
    // pointer stays null if the screen did not open, which the assertion catches.
    for (engine::GameObject* root : engine::World::Roots())
        if (engine::Transform* t = root->transform()->Find("AdsCanvas/AchievementScreen/Panel/Rows")) rows = t;
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->Children().size(), 30u);
    // Rows are named by level, so Item_2 is level 2. A wrong level would make Find return null,
    // and it is not checked here.
    auto state = [rows](int level) {
        return rows->Find("Item_" + std::to_string(level) + "/State")->gameObject()->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(state(2), "Unlocked");
    EXPECT_EQ(state(3), "Unlocked");
    EXPECT_EQ(state(4), "Locked");
    EXPECT_EQ(rows->Find("Item_30/AchieveName")->gameObject()->GetComponent<engine::Text>()->text, "Ninja level 30");
    // The progress is the profile's: a new service object (a later run) reads it back.
    gpgs::GameServiceBackend::Use(std::make_unique<gpgs::DesktopGameService>());
    // The backend now holds the new object, so the fixture's desktop pointer must not be used
    // after this point.
    auto* later = gpgs::GameServiceBackend::CurrentAs<gpgs::DesktopGameService>();
    later->SetCatalogue(GooglePlayGame::Catalogue());
    // Activate alone is enough: no Authenticate call is made on the new object before its
    // signed-in state is checked.
    later->Activate();
    EXPECT_TRUE(later->IsAuthenticated()) << "the sign-in is remembered";
    std::vector<gpgs::Achievement> all;
    later->LoadAchievements([&all](std::vector<gpgs::Achievement> a) { all = std::move(a); });
    RunFor(0.1f);
    ASSERT_EQ(all.size(), 30u);
    // The list starts at level 1, so index 1 is level 2, reported above, and index 3 is level 4,
    // which was not.
    EXPECT_TRUE(all[1].completed);
    EXPECT_FALSE(all[3].completed);
    // An optional picture for a person to look at, taken only when the environment variable names
    // a folder. Nothing is checked on it.
    if (const char* shots = std::getenv("SR_TEST_SCREENSHOTS")) {
        UIManager::instance()->OpenGooglePlayAchieve();
        RunFor(0.1f);
        engine::Display::Current()->Screenshot(std::string(shots) + "/achievement_screen.png");
    }
}

TEST_F(DesktopSlotTest, TheAchievementScreenTakesTheBackKeyFirstAndOpensOnce) {
    desktop->SetCatalogue(GooglePlayGame::Catalogue());
    StartPlaying();
    UIManager* ui = UIManager::instance();
    // Counts active achievement screens directly under every ads canvas. A closed screen drops out
    // whether it was hidden or destroyed, and two open ones would count as 2.
    auto screens = [] {
        int n = 0;
        for (engine::GameObject* root : engine::World::Roots())
            if (engine::Transform* canvas = root->transform()->Find("AdsCanvas"))
                for (engine::Transform* child : canvas->Children())
                    if (child->gameObject()->activeSelf() && child->gameObject()->name() == "AchievementScreen") ++n;
        return n;
    };
    auto backKey = [this] {
        engine::Input::InjectKey(engine::KeyCode::Escape, true);
        RunFrames(1);
        engine::Input::InjectKey(engine::KeyCode::Escape, false);
        RunFrames(1);
    };
    ui->OnAchieve();
    RunFrames(2);
    // A double tap on the popup's control, both before the first list arrives.
    ui->OpenGooglePlayAchieve();
    // No frame runs between the two calls, so the second finds no screen on show yet. The opening
    // has to be remembered from the request for one screen to result.
    ui->OpenGooglePlayAchieve();
    RunFor(0.1f);
    EXPECT_EQ(screens(), 1);
    // One press may close one layer only. If the popup below also saw this key it would close as
    // well, and the game would leave its pause.
    backKey();
    EXPECT_EQ(screens(), 0) << "the screen takes the back key";
    EXPECT_EQ(ui->currentPopup(), ui->PopupAchieve.get()) << "the popup beneath stays";
    EXPECT_TRUE(ui->PopupAchieve->activeSelf());
    EXPECT_TRUE(GameManager::instance()->IsPause());
    EXPECT_FALSE(ui->PopupExit->activeSelf());
    // With the screen gone the popup is on top and takes this press. The 0.3 s lets its close
    // finish, and the exit question must not open in its place.
    backKey();
    RunFor(0.3f);
    EXPECT_FALSE(ui->PopupAchieve->activeSelf());
    EXPECT_FALSE(ui->PopupExit->activeSelf());
    EXPECT_FALSE(GameManager::instance()->IsPause());

    // The saved-game screen over the options takes it the same way, and the cloud load ends.
    ui->OpenOption();
    RunFrames(1);
    // The desktop service opens its real selection screen here, with no scripted pick waiting, so
    // it stays up until the back key.
    GooglePlayGame::instance()->ShowSelectUI(true);
    RunFor(0.1f);
    auto selectShown = [] {
        for (engine::GameObject* root : engine::World::Roots())
            if (engine::Transform* t = root->transform()->Find("AdsCanvas/SelectSavedGame"))
                if (t->gameObject()->activeSelf()) return true;
        return false;
    };
    ASSERT_TRUE(selectShown());
    backKey();
    EXPECT_FALSE(selectShown());
    // The options popup is still current and still holds the pause, so the key was used up by the
    // selection screen.
    EXPECT_EQ(ui->currentPopup(), ui->PopupOption.get());
    EXPECT_TRUE(GameManager::instance()->IsPause());
}
