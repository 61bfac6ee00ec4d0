// The progress as one line of text, the restore list of the backups, and the statistics' level
// track: every way a line, a backup file or a stored track can be damaged is refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/WallClock.h"
#include "save/PlayStats.h"
#include "save/SaveBackup.h"
#include "save/SaveDocument.h"
#include "save/SaveExport.h"
#include "support/StrictLogTest.h"

namespace {

// Writes one small but filled save that the line tests encode and a backup test stores, so the
// figures asserted later (gold 123456, enemy level 12, top ninja 7) come from here. The line tests
// unwrap text with SaveExport::Decode and leave judging its content to SaveDocument::Read. The
// backup tests share a fixture that points the persistent data path at a scratch folder, and they
// fix the wall clock before each Keep because the expected order rests on those times. The track
// test needs neither folder nor clock.
std::string Document() {
    SaveDocument::GameSaveInfo info;
    info.SeedCount = 4;
    info.Gold = 123456;
    info.Diamond = 7;
    info.Enemy = 12;
    info.Upgrade = {{1, 3}, {4, 2}};
    info.Ninja = {{1, {5, -1.5f, 0.25f}}, {2, {7, 0.5f, -1.0f}}};
    info.AchieveRecord = {{2, 340}};
    info.tutorialStep = {1, 1, 1, 0, 0, 1, 0};
    return SaveDocument::Write(info);
}

}  // namespace

TEST(SaveExportTest, ALineCarriesTheDocumentExactly) {
    const std::string doc = Document();
    const std::string line = SaveExport::Encode(doc);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and not just its presence.
    EXPECT_EQ(line.rfind("SR1.", 0), 0u);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_LT(line.size(), doc.size()) << "compressed";
    // Spaces in front and a line end behind, as pasted text often has, must not count as damage.
    const auto back = SaveExport::Decode("  " + line + "\r\n");
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.document, doc);
    EXPECT_TRUE(SaveDocument::Read(back.document).ok);
}

TEST(SaveExportTest, CutTamperedForeignAndFutureLinesAreRefusedWithAReason) {
    const std::string line = SaveExport::Encode(Document());
    // Index of the first character after the version's dot, which is 4 for "SR1.".
    const std::size_t body = line.find('.') + 1;
    std::string flipped = line;
    // Picks whichever of A and B is not there already, so the line really changes. Both are base64
    // letters, so the character itself stays legal.
    flipped[body + 10] = flipped[body + 10] == 'A' ? 'B' : 'A';
    std::string badCheck = line;
    badCheck.back() = badCheck.back() == '0' ? '1' : '0';
    // Keeps everything from the first dot on, so only the version digit differs from a good line.
    const std::string future = "SR2" + line.substr(3);
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "empty"},
        {"only spaces", "   \n", "empty"},
        {"not an export", "{\"Gold\": 5}", "start with"},
        {"a newer game", future, "newer game"},
        {"no version", "SR." + line.substr(4), "version"},
        {"version not a number", "SRx" + line.substr(3), "version"},
        {"cut before the checksum", line.substr(0, line.rfind('.')), "cut"},
        {"cut inside the checksum", line.substr(0, line.size() - 3), "checksum is cut"},
        {"cut inside the body", line.substr(0, body + 8) + line.substr(line.rfind('.')), "damaged"},
        {"a changed character", flipped, ""},
        {"a changed checksum", badCheck, "checksum does not match"},
        {"joined with other text", line + "." + line, "joined"},
        {"not base64", "SR1.@@@@." + line.substr(line.rfind('.') + 1), "base64"},
        {"longer than any export", "SR1." + std::string(SaveExport::kMaxLineBytes, 'A') + ".00000000", "longer"},
    };
    for (const auto& c : cases) {
        const auto d = SaveExport::Decode(c.text);
        EXPECT_FALSE(d.ok) << c.what;
        EXPECT_TRUE(d.document.empty() || !d.ok) << c.what;
        // An empty `says` is found in any text, so the changed character may be refused for
        // whatever reason the decoder meets first.
        EXPECT_NE(d.error.find(c.says), std::string::npos) << c.what << ": " << d.error;
    }
}

TEST(SaveExportTest, AWellWrappedLineOfABadDocumentStillFailsTheDocumentCheck) {
    // The line only carries the document: its checks are the cloud load's, run after unwrapping.
    const auto d = SaveExport::Decode(SaveExport::Encode("{\"Gold\": -5}"));
    ASSERT_TRUE(d.ok);
    const auto read = SaveDocument::Read(d.document);
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("Gold"), std::string::npos);
}

class BackupListTest : public testing_support::StrictLogTest {
protected:
    void SetUp() override {
        StrictLogTest::SetUp();
        // The process id keeps two test runs on one machine out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("sr-backups-" + std::to_string(::getpid()));
        // Ids are reused, so a folder left by a run that never reached TearDown is cleared before
        // the backups are counted.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
    }
    void TearDown() override {
        // The fixed time is process-wide and would otherwise carry over into later tests.
        engine::WallClock::SetFixed(std::nullopt);
        std::filesystem::remove_all(dir);
        StrictLogTest::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(BackupListTest, TheListIsNewestFirstWithASummaryAndMarksADamagedFile) {
    engine::WallClock::SetFixed(1'800'000'000);
    ASSERT_TRUE(SaveBackup::Keep(Document(), "a test"));
    engine::WallClock::SetFixed(1'800'000'600);
    // Gold is text and the closing brace is missing, yet Keep succeeds: the damage comes out only
    // when the entries are read.
    ASSERT_TRUE(SaveBackup::Keep("{\"Gold\": \"lots\"", "a damaged test"));
    const auto entries = SaveBackup::Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].time, 1'800'000'600);
    EXPECT_FALSE(entries[0].ok);
    EXPECT_FALSE(entries[0].error.empty());
    EXPECT_EQ(entries[1].time, 1'800'000'000);
    ASSERT_TRUE(entries[1].ok) << entries[1].error;
    EXPECT_EQ(entries[1].gold, 123456);
    EXPECT_EQ(entries[1].enemyLevel, 12);
    // The two ninjas have levels 5 and 7, and the summary gives the higher.
    EXPECT_EQ(entries[1].topNinja, 7);
    // Listing changes nothing on disk.
    EXPECT_EQ(SaveBackup::List().size(), 2u);
}

TEST_F(BackupListTest, TheUndoOfALoadSkipsTheRollingBackupsTakenSince) {
    engine::WallClock::SetFixed(1'800'000'000);
    ASSERT_TRUE(SaveBackup::Keep("{\"Gold\": 1}"));
    engine::WallClock::SetFixed(1'800'000'600);
    ASSERT_TRUE(SaveBackup::Keep("{\"Gold\": 2}", "ten minutes of play", SaveBackup::Kind::Rolling));
    // The rolling backup is 600 seconds younger, but the undo goes back to the one kept with the
    // default kind.
    EXPECT_EQ(SaveBackup::Newest(), "{\"Gold\": 1}");
    EXPECT_EQ(SaveBackup::LoadBackups().size(), 1u);
    const auto entries = SaveBackup::Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].rolling);
    EXPECT_FALSE(entries[1].rolling);
    // Drops the backup that Newest returned, not the youngest file, so the undo has nothing left
    // while the rolling one remains.
    SaveBackup::DropNewest();
    EXPECT_FALSE(SaveBackup::Newest());
    EXPECT_EQ(SaveBackup::List().size(), 1u) << "the rolling backup stays in the restore list";
}

TEST(PlayStatsTrack, TheTrackParsesBackAndStopsAtTheFirstDamagedPoint) {
    const std::vector<std::pair<int, int>> track = {{0, 1}, {60, 2}, {300, 5}};
    EXPECT_EQ(PlayStats::ParseTrack(PlayStats::FormatTrack(track)), track);
    // In turn: a point without its second number, a first number that is no number, a second
    // number of zero, a first number that goes back from 30 to 20, an empty point and a negative
    // first number.
    for (const char* bad : {"0:1,60", "0:1,x:2", "0:1,60:0", "0:1,30:2,20:3", "0:1,,60:2", "-5:1"}) {
        std::string error;
        const auto got = PlayStats::ParseTrack(bad, &error);
        EXPECT_FALSE(error.empty()) << bad;
        // The longest good start among these is "0:1,30:2", so more than two points would mean a
        // damaged one got through.
        EXPECT_LE(got.size(), 2u) << bad;
    }
    std::string error;
    EXPECT_EQ(PlayStats::ParseTrack("0:1,30:2,20:3", &error).size(), 2u) << "the good points before it are kept";
}
