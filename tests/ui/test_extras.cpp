// The additions on the real game scene: the time-away popup and its payout, the notation on the
// HUD and in the upgrade popup, text scale fitting, the rolling backups and their restore list,
// and the import of a progress line (refused whole when damaged).
#include <filesystem>
#include <fstream>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/widgets/UIText.h"
#include "presentation/ComfortSettings.h"
#include "presentation/NumberFormat.h"
#include "save/PlayStats.h"
#include "save/SaveBackup.h"
#include "save/SaveExport.h"
#include "save/TimeAway.h"
#include "services/GooglePlayGame.h"
#include "support/FullDisk.h"
#include "support/NeverBlocks.h"
#include "ui/MenuTest.h"
#include "save/PlayWatch.h"
#include "ui/UI_PopupAway.h"
#include "ui/UI_PopupExtras.h"
#include "ui/UI_PopupOption.h"
#include "ui/UI_PopupShop.h"
#include "ui/UI_PopupStats.h"

namespace {

// Checks the time-away reward, number notation, text scale, backups, progress import and
// statistics through the popups a player uses. The time-away tests write the last-seen moment and
// rate before StartPlaying, because the offer is worked out from them at the start. The import and
// restore tests edit the gold in the progress document, pass it through the confirmation popup and
// then compare the wallet, the document and the backup list. Refused or failed loads must leave
// the document exactly as it was. Time is moved by running frames or by setting the wall clock, so
// no test waits for real time.
bool Logged(const std::string& part) {
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

class ExtrasTest : public menu_test::MenuTest {
protected:
    void TearDown() override {
        // Notation and text scale are static settings that outlive the scene, so they are put back
        // here or the next test would read labels in the wrong form.
        NumberFormat::SetCurrent(0);
        engine::Text::SetGlobalScale(1);
        MenuTest::TearDown();
    }
    // The moment last seen `seconds` ago, a saved rate, and the reward switched on.
    void AwayFor(int64_t seconds, const char* rate = "2.0000", bool on = true) {
        // The moment is counted back from the fixture's start clock, so a negative number of
        // seconds lies in the future and stands for a clock that was set back.
        engine::PlayerPrefs::SetString(TimeAway::kLastSeenKey, std::to_string(menu_test::kStartClock - seconds));
        engine::PlayerPrefs::SetString(TimeAway::kRateKey, rate);
        engine::PlayerPrefs::SetInt(ComfortSettings::kTimeAwayKey, on ? 1 : 0);
        // A single saved seed leaves room on the field, without which the seed part of the reward
        // would be nothing.
        engine::PlayerPrefs::SetString("SeedCount", "1");
        engine::PlayerPrefs::Save();
    }
    // An export line of the progress now.
    static std::string Line() { return UI_PopupExtras::ExportLine(); }
    UI_PopupExtras* OpenExtras() {
        ui()->OpenOption();
        RunFrames(1);
        TapObject("PopupOption/OnExtras");
        RunFor(0.5f);
        // This cannot be an ASSERT, since the function returns a value. If another popup is open
        // the cast below gives null, which is why callers that use the pointer assert it first.
        EXPECT_EQ(ui()->currentPopup(), ui()->PopupExtras.get());
        return dynamic_cast<UI_PopupExtras*>(UIManager::PopupOf(ui()->PopupExtras.get()));
    }
};

TEST_F(ExtrasTest, ARestartAfterTwoHoursOffersHalfTheRateAndTheSeedsAndPaysThroughTheWallet) {
    // 7200 seconds at 2 gold a second, halved, make the 7200 gold expected below.
    AwayFor(7200);
    StartPlaying();
    ASSERT_EQ(ui()->currentPopup(), ui()->PopupAway.get());
    EXPECT_EQ(Text("PopupAway/AwayTime"), "2h 00m");
    EXPECT_EQ(Text("PopupAway/GoldAmount"), "7200");
    const int seeds = GameManager::instance()->GetSeedCount();
    // The seeds offered stop at the free room, so the expected number is taken from the running
    // game and not from the time away.
    const int room = GameManager::instance()->GetMaxSeedCount() - seeds;
    EXPECT_EQ(Text("PopupAway/SeedAmount"), std::to_string(room));
    const int gold = ResManager::instance()->Gold;
    const int earned = PlayStats::Get(PlayStats::GoldEarned);
    TapObject("PopupAway/OnTake");
    EXPECT_EQ(ResManager::instance()->Gold, gold + 7200);
    EXPECT_EQ(GameManager::instance()->GetSeedCount(), seeds + room);
    EXPECT_EQ(PlayStats::Get(PlayStats::GoldEarned), earned + 7200) << "paid through the wallet, so records count it";
    EXPECT_EQ(config()->GetAchieveItemRecord(ResManager::kAchieveGetGold), 7200);
    RunFor(1);
    EXPECT_FALSE(ui()->currentPopup());
    // The saved rate is 2, and a payout of 7200 gold taken as earnings of the field would lift it
    // far beyond 2.5.
    EXPECT_LT(PlayWatch::instance()->GoldPerSecond(), 2.5) << "the payout is not counted as the field's rate";
}

TEST_F(ExtrasTest, ComingBackFromTheBackgroundAfterMoreThanAMinuteOffersTheReward) {
    // Zero seconds away with the reward switched on: the start itself offers nothing, so a popup
    // later in the test can only come from the pauses.
    AwayFor(0);
    StartPlaying();
    ASSERT_FALSE(ui()->currentPopup()) << "no time away yet";
    RunFor(PlayWatch::kSaveEverySeconds + 1);
    engine::App::SetApplicationPaused(true);
    RunFrames(1);
    // The clock is moved between pause and resume, so the gap is seen as time away and not as
    // play. 30 seconds stay under the minute needed, while the 600 of the second pause give 10m.
    engine::WallClock::Advance(30);
    engine::App::SetApplicationPaused(false);
    RunFrames(2);
    EXPECT_FALSE(ui()->currentPopup()) << "half a minute away pays nothing";
    engine::App::SetApplicationPaused(true);
    RunFrames(1);
    engine::WallClock::Advance(600);
    engine::App::SetApplicationPaused(false);
    RunFrames(2);
    ASSERT_EQ(ui()->currentPopup(), ui()->PopupAway.get());
    EXPECT_EQ(Text("PopupAway/AwayTime"), "10m");
}

TEST_F(ExtrasTest, AWatchedVideoDoublesTheReward) {
    // 3600 seconds at 1 gold a second, halved, are 1800 gold; the video doubles that to the 3600
    // checked below.
    AwayFor(3600, "1.0000");
    StartPlaying();
    ASSERT_EQ(ui()->currentPopup(), ui()->PopupAway.get());
    const int gold = ResManager::instance()->Gold;
    TapObject("PopupAway/OnDouble");
    RunFor(3);
    EXPECT_EQ(ResManager::instance()->Gold, gold + 3600);
    EXPECT_FALSE(ui()->PopupAway->activeSelf());
}

TEST_F(ExtrasTest, AClockMovedBackOrTheSettingOffOffersNothing) {
    // Capture has to begin before the start, because the clock is compared and the line logged
    // while the game loads.
    engine::Log::StartCapture();
    AwayFor(-7200);
    StartPlaying();
    EXPECT_NE(ui()->currentPopup(), ui()->PopupAway.get());
    EXPECT_TRUE(Logged("clock went back"));
    engine::Log::ClearCapture();
}

TEST_F(ExtrasTest, ByDefaultARestartShowsNoPopup) {
    // The same absence and rate that pay 7200 gold when switched on, so only the setting can be
    // what holds the popup back.
    AwayFor(7200, "2.0000", false);
    StartPlaying();
    EXPECT_FALSE(ui()->currentPopup());
}

TEST_F(ExtrasTest, ADamagedRateKeyIsLoggedAndTheRateStartsAgain) {
    engine::Log::StartCapture();
    // The text is no number, so the rate falls back to nothing and the gold part is 0.
    AwayFor(7200, "lots");
    StartPlaying();
    EXPECT_TRUE(Logged("AwayGoldRate"));
    // No gold from a rate of nothing, but the seeds the generator would have made still come.
    ASSERT_EQ(ui()->currentPopup(), ui()->PopupAway.get());
    EXPECT_EQ(Text("PopupAway/GoldAmount"), "0");
    engine::Log::ClearCapture();
}

TEST_F(ExtrasTest, TheNotationFollowsOnTheHudAndInTheUpgradePopupAndIsKeptOutOfTheDocument) {
    StartPlaying();
    SetWallet(1234567, 12345);
    EXPECT_EQ(Text("Gold"), "1234567");
    OpenExtras();
    TapObject("PopupExtras/OnNotationShort");
    EXPECT_EQ(Text("Gold"), "1.23M");
    // The choice is written to the preferences as soon as the button is tapped, so it survives a
    // restart.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ComfortSettings::kNotationKey, -1), 1);
    TapObject("PopupExtras/OnNotationKorean");
    // Korean notation groups by ten thousand: 1234567 is 123 times 10000 plus 4567. A no-break
    // space joins the two parts so that a label cannot wrap between them.
    EXPECT_EQ(Text("Gold"), "123만\u00A04567");
    EXPECT_EQ(Text("Diamond"), "1만\u00A02345");
    TapObject("PopupExtras/OnClose");
    RunFor(0.5f);
    ui()->OnUpgrade();
    RunFrames(2);
    // The expected text comes from the same formatter, so this checks that the popup follows the
    // chosen notation, not how the notation itself is built.
    EXPECT_EQ(Text("PopupUpgrade/Item_1/OnUpgrade/itemCost"), NumberFormat::Format(1090, NumberFormat::Notation::Korean));
    // The notation belongs to the device and not to the progress, so a document loaded from
    // elsewhere must not carry it along.
    EXPECT_EQ(config()->GetGameData().find("Notation"), std::string::npos);
}

TEST_F(ExtrasTest, AtOneHundredFiftyPercentLabelsGrowOnlyAsFarAsTheirBoxes) {
    StartPlaying();
    OpenExtras();
    TapObject("PopupExtras/OnTextScale150");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ComfortSettings::kTextScaleKey, 0), 150);
    EXPECT_FLOAT_EQ(engine::Text::globalScale(), 1.5f);
    int grown = 0, checked = 0;
    for (const char* path : {"Gold", "Population", "PopupExtras/Status", "PopupExtras/BackupsCaption", "Caption"}) {
        // The box sizes are read below, so the layout has to be brought up to date first.
        engine::Canvas::UpdateLayouts();
        std::string error;
        engine::GameObject* go = app::FindByPath(path, error);
        // Paths that are absent or carry no label are passed over; the count checked after the
        // loop keeps the test from succeeding without having measured anything.
        if (!go) continue;
        auto* label = go->GetComponent<engine::Text>();
        if (!label) continue;
        label->text = "2147483647 2147483647";
        const engine::Rect r = label->rectTransform()->rect();
        const int size = label->FittedSize(r.width, r.height);
        // A best-fit label may shrink to its minimum size, while another may not fall below its
        // own font size.
        EXPECT_GE(size, label->bestFit ? label->bestFitMinSize : label->fontSize) << path;
        // The extra 1 allows for rounding: a label of size 20 may reach 31 at most.
        EXPECT_LE(size, static_cast<int>(label->fontSize * 1.5f + 1)) << path;
        ++checked;
        if (size > label->fontSize) ++grown;
    }
    EXPECT_GT(checked, 0);
    engine::GameObject* go = Find("Population");
    auto* population = go->GetComponent<engine::Text>();
    population->text = "3/6";
    const engine::Rect r = population->rectTransform()->rect();
    EXPECT_GT(population->FittedSize(r.width, r.height), population->fontSize) << "a short figure grows";
    // Two ten-digit numbers leave no room to grow, so the size must come back to exactly the
    // unscaled one, neither larger nor smaller.
    population->text = "2147483647/2147483647";
    EXPECT_EQ(population->FittedSize(r.width, r.height), population->fontSize) << "a long one stays in its box";
}

TEST_F(ExtrasTest, TenMinutesOfPlayKeepARollingBackupListedWithItsSummary) {
    StartPlaying();
    SetWallet(4321, 0);
    // One second past the interval is enough for the first rolling backup and far too short for a
    // second, hence exactly one entry.
    RunFor(SaveBackup::kRollingSeconds + 1);
    const auto entries = SaveBackup::Entries();
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_TRUE(entries[0].ok) << entries[0].error;
    // The game goes on earning while the time runs, so the backup may hold more than the wallet
    // was set to.
    EXPECT_GE(entries[0].gold, 4321);
    OpenExtras();
    EXPECT_TRUE(Active("PopupExtras/Backups/Item_1"));
    EXPECT_FALSE(Active("PopupExtras/Backups/Item_2"));
    EXPECT_NE(Text("PopupExtras/Backups/Item_1/Text").find("4"), std::string::npos);
}

TEST_F(ExtrasTest, ADamagedBackupIsListedAsDamagedAndCannotBeRestored) {
    StartPlaying();
    SetWallet(50, 0);
    std::filesystem::create_directories(SaveBackup::Folder());
    // The document lacks its closing brace but names a large gold amount, so a partial read would
    // show in the wallet. The unnamed stream closes at the end of the statement, which puts the
    // text on disk before the list is read.
    std::ofstream(SaveBackup::Folder() + "/backup-001700000000.json") << "{\"Gold\": 99999, \"Ninja\": 5";
    UI_PopupExtras* extras = OpenExtras();
    ASSERT_NE(extras, nullptr);
    EXPECT_NE(Text("PopupExtras/Backups/Item_1/Text").find("damaged"), std::string::npos);
    // A damaged entry still leads to the question; the document is refused only after the answer.
    TapObject("PopupExtras/Backups/Item_1");
    ASSERT_EQ(ui()->currentPopup(), ui()->PopupCheckAds.get());
    RunFor(0.3f);
    ExpectErrorLine("the saved game is not loaded: the document is not JSON");
    TapObject("PopupCheckAds/OnOk");
    RunFor(3);
    EXPECT_EQ(ResManager::instance()->Gold, 50) << "nothing changed";
}

TEST_F(ExtrasTest, AnImportIsTakenWholeAfterTheQuestionOrRefusedWholeWhenDamaged) {
    StartPlaying();
    SetWallet(10, 0);
    UI_PopupExtras* extras = OpenExtras();
    ASSERT_NE(extras, nullptr);
    const std::string before = config()->GetGameData();
    std::string doc = before;
    // The search text is 10 characters long and relies on the wallet being exactly 10. Were it not
    // found, replace would throw instead of leaving the document unedited.
    doc.replace(doc.find("\"Gold\": 10"), 10, "\"Gold\": 777");
    const std::string line = SaveExport::Encode(doc);

    std::string tampered = line;
    // Picking B only where an A stands makes sure the character really changes.
    tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
    // This line is encoded properly around a document with negative gold, so it has to be refused
    // for its content and not for its form.
    const std::string badDocument = SaveExport::Encode("{\"Gold\": -1}");
    ExpectErrorLine("UI_PopupExtras: the import is refused, nothing changed");
    // In turn: one changed character, a line cut in half, a different prefix, and the sound line
    // with a bad document. Each must fail before the question is asked.
    for (const std::string& bad : {tampered, line.substr(0, line.size() / 2), std::string("SR9") + line.substr(3), badDocument}) {
        EXPECT_FALSE(extras->Import(bad));
        EXPECT_NE(ui()->currentPopup(), ui()->PopupCheckAds.get());
        EXPECT_EQ(config()->GetGameData(), before);
        EXPECT_FALSE(Text("PopupExtras/Status").empty());
    }
    RunFor(2);  // the last refusal's alert goes
    ASSERT_TRUE(extras->Import(line));
    ASSERT_EQ(ui()->currentPopup(), ui()->PopupCheckAds.get());
    RunFor(0.3f);
    TapObject("PopupCheckAds/OnOk");
    EXPECT_NE(ui()->currentPopup(), ui()->PopupCheckAds.get()) << "answered";
    RunFor(3);
    EXPECT_EQ(ResManager::instance()->Gold, 777);
    EXPECT_EQ(SaveBackup::List().size(), 1u) << "the progress before the import is kept";
}

TEST_F(ExtrasTest, AnImportARestoreOrAnUndoWhoseBackupCannotBeWrittenChangesNothingAndSaysSo) {
    enum class Path { Import, Restore, Undo };
    for (Path path : {Path::Import, Path::Restore, Path::Undo}) {
        SCOPED_TRACE(static_cast<int>(path));
        // Each path starts from its own fresh game, so a backup kept for one cannot turn up in the
        // list of the next.
        TearDown();
        SetUp();
        StartPlaying();
        SetWallet(10, 0);
        std::string doc = config()->GetGameData();
        doc.replace(doc.find("\"Gold\": 10"), 10, "\"Gold\": 777");
        // Restore and undo take their document from a backup that must already be there, while the
        // import brings its own.
        if (path != Path::Import) {
            ASSERT_TRUE(SaveBackup::Keep(doc));
        }
        const std::vector<std::string> backups = SaveBackup::List();
        const std::string before = config()->GetGameData();
        if (path == Path::Undo) {
            ui()->OpenOption();
            RunFrames(1);
            // The undo is called directly on the option popup; the other two paths go through the
            // extras popup.
            UIManager::PopupOf(ui()->PopupOption.get())->GetComponent<UI_PopupOption>()->OnRestoreBackup();
        } else {
            UI_PopupExtras* extras = OpenExtras();
            ASSERT_NE(extras, nullptr);
            if (path == Path::Import)
                ASSERT_TRUE(extras->Import(SaveExport::Encode(doc)));
            else
                TapObject("PopupExtras/Backups/Item_1");
        }
        RunFor(0.3f);
        auto* check = ui()->PopupCheckAds->GetComponent<UI_PopupCheckShowAds>();
        ASSERT_TRUE(check->IsOpen());
        ExpectErrorLine("/backups/backup-");  // the full disk refuses the backup
        ExpectErrorLine("the progress could not be backed up; nothing is replaced");
        {
            // The full disk lasts only for this block, so just the confirmation meets it and the
            // checks afterwards run with a working disk.
            testing_support::FullDisk full;
            check->OnOk();
        }
        // The loading state must be over at once after the refusal, or the game would go on as if
        // a load were under way.
        EXPECT_FALSE(config()->IsApplyingLoad());
        RunFor(0.2f);
        EXPECT_EQ(ui()->AlertText(), GooglePlayGame::kBackupFailedAlert);
        // The alert is read early, while it is still up; the longer wait then gives a load that
        // started in spite of the failure time to show.
        RunFor(3);
        EXPECT_EQ(config()->GetGameData(), before) << "nothing changed";
        EXPECT_EQ(ResManager::instance()->Gold, 10);
        EXPECT_TRUE(GameManager::instance()->IsGameStarted());
        EXPECT_EQ(SaveBackup::List(), backups) << "the backup to restore stays";
    }
}

TEST_F(ExtrasTest, TheUndoOfALoadKeepsTheProgressOfNowAndWalksBackOneLoadEachTime) {
    StartPlaying();
    SetWallet(10, 0);
    const std::string doc = config()->GetGameData();
    auto withGold = [&doc](int gold) {
        std::string d = doc;
        // Replace returns a reference to the local string, but the deduced return type drops the
        // reference, so the caller gets its own copy.
        return d.replace(d.find("\"Gold\": 10"), 10, "\"Gold\": " + std::to_string(gold));
    };
    // The two backups get different moments, 111 gold first and 222 gold 50 seconds later, so
    // which one is newest is beyond doubt.
    engine::WallClock::SetFixed(menu_test::kStartClock - 100);
    ASSERT_TRUE(SaveBackup::Keep(withGold(111)));
    engine::WallClock::SetFixed(menu_test::kStartClock - 50);
    ASSERT_TRUE(SaveBackup::Keep(withGold(222)));
    engine::WallClock::SetFixed(menu_test::kStartClock);
    // The newest load backup comes back first. The second undo must reach 111 and not the backup
    // the first undo has just kept, or the two would swap back and forth.
    for (int expected : {222, 111}) {
        SCOPED_TRACE(expected);
        // Taken before the undo, since this is the state it has to keep: 10 gold in the first
        // pass, 222 in the second.
        const std::string now = config()->GetGameData();
        ui()->OpenOption();
        RunFrames(1);
        UIManager::PopupOf(ui()->PopupOption.get())->GetComponent<UI_PopupOption>()->OnRestoreBackup();
        RunFor(0.3f);
        ui()->PopupCheckAds->GetComponent<UI_PopupCheckShowAds>()->OnOk();
        RunFor(3);
        EXPECT_EQ(ResManager::instance()->Gold, expected);
        // The progress replaced by the undo is in the restore list, kept as the newest backup.
        const auto entries = SaveBackup::Entries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(SaveBackup::ReadFile(entries[0].path), now);
        // The clock moves 10 seconds on after the first undo, so the backup kept by the second is
        // dated later and stands first in the list.
        engine::WallClock::SetFixed(menu_test::kStartClock + 10 * (expected == 222 ? 1 : 2));
    }
    EXPECT_TRUE(SaveBackup::LoadBackups().empty()) << "both load backups used up";
    EXPECT_EQ(SaveBackup::List().size(), 2u) << "the two states replaced by the undos";
}

// A named pipe where the import file should be: the import says the file cannot be read, at once,
// and changes nothing.
TEST_F(ExtrasTest, APipeInPlaceOfTheImportFileIsRefusedWithoutBlocking) {
    StartPlaying();
    UI_PopupExtras* extras = OpenExtras();
    ASSERT_NE(extras, nullptr);
    const std::string before = config()->GetGameData();
    const std::filesystem::path pipe = UI_PopupExtras::ExportPath();
    // Opening a pipe for reading normally waits until somebody writes to it, so the kind of file
    // has to be found out before it is opened.
    testing_support::MakePipe(pipe);
    engine::LogCapture log;
    ExpectErrorLine("UI_PopupExtras: cannot read " + pipe.string());
    EXPECT_TRUE(testing_support::ReturnsWithoutBlocking({pipe}, [&] { TapObject("PopupExtras/OnImportFile"); }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, pipe.string() + ": it is a named pipe"));
    EXPECT_NE(ui()->currentPopup(), ui()->PopupCheckAds.get());
    EXPECT_EQ(config()->GetGameData(), before);
    EXPECT_FALSE(Text("PopupExtras/Status").empty());
}

TEST_F(ExtrasTest, TheStatisticsScreenShowsTheTotalsAndAChartOfTheLevelTrack) {
    StartPlaying();
    PlayStats::Add(PlayStats::Fusions, 3);
    PlayStats::NoteEnemyLevel(1, 0);
    PlayStats::NoteEnemyLevel(2, 60);
    // The track now runs from 0 to 120 seconds, which is the 2m shown as the span of the chart.
    PlayStats::NoteEnemyLevel(4, 120);
    TapObject("OpenStats");
    ASSERT_EQ(ui()->currentPopup(), ui()->PopupStats.get());
    auto* stats = dynamic_cast<UI_PopupStats*>(UIManager::PopupOf(ui()->PopupStats.get()));
    // The line breaks on both sides make the 3 a whole line, so a 3 inside another total does not
    // match.
    EXPECT_NE(stats->Values->text.find("\n3\n"), std::string::npos) << stats->Values->text;
    EXPECT_EQ(Text("PopupStats/ChartSpan"), "2m");
    int top = 0;
    const auto columns = UI_PopupStats::ChartColumns(PlayStats::Track(), 4, top);
    EXPECT_EQ(top, 4);
    // The four columns are the levels 1, 2, 2 and 4 divided by the top level 4, which are the
    // levels held at 30, 60, 90 and 120 seconds.
    EXPECT_EQ(columns, (std::vector<float>{0.25f, 0.5f, 0.5f, 1.0f}));
}

}  // namespace

TEST_F(ExtrasTest, AnImportOrARestoreLeavesNoPopupOverTheGameThatRunsAgain) {
    StartPlaying();
    SetWallet(10, 0);
    std::string doc = config()->GetGameData();
    doc.replace(doc.find("\"Gold\": 10"), 10, "\"Gold\": 777");
    // The import: after the load no popup is shown and none is current, and the game runs.
    UI_PopupExtras* extras = OpenExtras();
    ASSERT_NE(extras, nullptr);
    ASSERT_TRUE(extras->Import(SaveExport::Encode(doc)));
    RunFor(0.3f);
    TapObject("PopupCheckAds/OnOk");
    RunFor(3);
    ASSERT_EQ(ResManager::instance()->Gold, 777);
    // Shared by the import and the restore. A hidden popup that is still current, or a pause that
    // was not lifted, would leave the game standing still, so both are checked besides the visible
    // state.
    auto noPopupShown = [this] {
        for (auto* p : {&ui()->PopupExtras, &ui()->PopupOption, &ui()->PopupCheckAds})
            EXPECT_FALSE((*p)->activeSelf()) << (*p)->name();
        EXPECT_FALSE(ui()->currentPopup());
        EXPECT_FALSE(GameManager::instance()->IsPause());
    };
    noPopupShown();
    // The restore of the backup the import kept: the same.
    extras = OpenExtras();
    ASSERT_TRUE(Active("PopupExtras/Backups/Item_1"));
    // The only entry is the progress the import replaced, so restoring it brings back the 10 gold.
    TapObject("PopupExtras/Backups/Item_1");
    RunFor(0.3f);
    TapObject("PopupCheckAds/OnOk");
    RunFor(3);
    EXPECT_EQ(ResManager::instance()->Gold, 10);
    noPopupShown();
}

TEST_F(ExtrasTest, DecliningTheQuestionKeepsTheListCurrentPausedAndAsTheDiskHasIt) {
    StartPlaying();
    UI_PopupExtras* extras = OpenExtras();
    ASSERT_NE(extras, nullptr);
    EXPECT_FALSE(Active("PopupExtras/Backups/Item_1"));
    // The line holds the progress as it is now, which is valid and therefore gets as far as the
    // question.
    ASSERT_TRUE(extras->Import(ExtrasTest::Line()));
    // A backup is kept while the question is up (the rolling backup of ten minutes' play).
    ASSERT_TRUE(SaveBackup::Keep(config()->GetGameData()));
    RunFor(0.3f);
    TapObject("PopupCheckAds/OnClose");
    RunFor(0.3f);
    EXPECT_EQ(ui()->currentPopup(), ui()->PopupExtras.get());
    // Declining leads back to the extras popup, which is still open, so the pause it holds must
    // not be lifted along with the question.
    EXPECT_TRUE(GameManager::instance()->IsPause());
    EXPECT_TRUE(Active("PopupExtras/Backups/Item_1")) << "the list shows the backup kept meanwhile";
}
