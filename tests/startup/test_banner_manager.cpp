// The banner service's loads against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/NeverBlocks.h"
#include "support/StartupTest.h"

using testing_support::StartupTest;

namespace {

// Fixture with two pictures on the local server and a banner service ready to load. The tests
// write a configuration, run LoadAndWait and then compare the reports, the lists, the stored files
// and the request counts.
class BannerLoad : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        bannerdev::WritePicture((dir / "www" / "one.png").string(), 90, 160, 1);
        bannerdev::WritePicture((dir / "www" / "two.jpg").string(), 90, 160, 2);
        bm = MakeBannerService();
    }
    // The day bucket saved by the last load that completed. 0 means that none was saved, which
    // sends the next load to the network.
    int Bucket() const { return engine::PlayerPrefs::GetInt(BannerManager::kBannerTimeKey, 0); }
    BannerManager* bm = nullptr;
};

}  // namespace

TEST_F(BannerLoad, FirstStartFetchesStoresAndReportsOnceAfterTheLastDownload) {
    const std::string config = Config({{"1", "one.png"}, {"1", "two.jpg"}});
    Serve("banner.txt", config);
    ASSERT_TRUE(LoadAndWait(bm));
    // Comparing the whole list checks the count as well as the value: a second report would make
    // it two entries long.
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_TRUE(bm->ready);
    ASSERT_EQ(bm->bannerList.size(), 2u);
    EXPECT_EQ(bm->bannerList[0]->fileName, "one.png");
    EXPECT_EQ(bm->bannerList[1]->productID, "com.test.app2");
    // The local copy is the configuration byte for byte, so a start in the same bucket reads the
    // same records from disk.
    EXPECT_EQ(Read(BannerDir() / "bannerinfo3.txt"), config);
    EXPECT_EQ(Read(BannerDir() / "two.jpg"), Read(dir / "www" / "two.jpg"));
    EXPECT_EQ(Bucket(), bm->CurrentBucket());
    EXPECT_EQ(server->Requests("/one.png"), 1);

    // Second start in the same bucket: the local copy, no request at all, even with a file gone.
    const int before = server->TotalRequests();
    // Shows that the local path does not check the picture files: the list still has two entries
    // with one file gone.
    std::filesystem::remove(BannerDir() / "one.png");
    ASSERT_TRUE(LoadAndWait(bm));
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(server->TotalRequests(), before);
    EXPECT_EQ(bm->bannerList.size(), 2u);

    // After the day boundary the network path runs again and the files come down again.
    engine::WallClock::Advance(86400);
    ASSERT_TRUE(LoadAndWait(bm));
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(server->Requests("/banner.txt"), 2);
    EXPECT_EQ(server->Requests("/one.png"), 2);
    EXPECT_TRUE(std::filesystem::exists(BannerDir() / "one.png"));
    EXPECT_EQ(Bucket(), bm->CurrentBucket());
}

// A first line of 0 turns banners off. The records behind it are not fetched, and the answer is
// kept so that later starts in the bucket ask no server.
TEST_F(BannerLoad, BannersOffLeaveAnEmptyLocalCopyForTheRestOfTheBucket) {
    Serve("banner.txt", "0\n1\n" + server->Url("/one.png") + "\nid\n");
    ASSERT_TRUE(LoadAndWait(bm));
    EXPECT_EQ(reports, std::vector<bool>{false});
    // Banners on but no records: the next local load finds an empty list and reports false.
    EXPECT_EQ(Read(BannerDir() / "bannerinfo3.txt"), "1\n");
    EXPECT_EQ(Bucket(), bm->CurrentBucket());
    EXPECT_EQ(server->Requests("/one.png"), 0);
    const int before = server->TotalRequests();
    ASSERT_TRUE(LoadAndWait(bm));
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(server->TotalRequests(), before);
}

TEST_F(BannerLoad, CrLfLinesGiveTheSameBannersAsLf) {
    Serve("banner.txt", Config({{"1", "one.png"}, {"2", "two.jpg"}}, "\r\n"));
    ASSERT_TRUE(LoadAndWait(bm));
    EXPECT_EQ(reports, std::vector<bool>{true});
    // Type 1 goes to bannerList and type 2 to bannerListCustom, so the two records end up in
    // different lists. A carriage return left on a line would spoil the type, the address or the
    // id.
    ASSERT_EQ(bm->bannerList.size(), 1u);
    EXPECT_EQ(bm->bannerList[0]->url, server->Url("/one.png"));
    EXPECT_EQ(bm->bannerList[0]->productID, "com.test.app1");
    ASSERT_EQ(bm->bannerListCustom.size(), 1u);
    EXPECT_EQ(bm->bannerListCustom[0]->fileName, "two.jpg");
}

// A custom record alone is enough for a true report after a download, but the local load answers
// false for the same configuration. A change to either path has to keep this difference or change
// it knowingly.
TEST_F(BannerLoad, ACustomVideoOnlyConfigurationIsReadyOnTheNetworkButNotLocally) {
    Serve("banner.txt", Config({{"2", "two.jpg"}}));
    ASSERT_TRUE(LoadAndWait(bm));
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_TRUE(bm->bannerList.empty());
    EXPECT_EQ(bm->bannerListCustom.size(), 1u);
    ASSERT_TRUE(LoadAndWait(bm));
    EXPECT_EQ(reports, std::vector<bool>{false});
}

// Reading stops at the first type line that is no number. What follows is ignored, the load
// reports false, and the bucket stays unsaved so that the next start asks the network again.
TEST_F(BannerLoad, ABadTypeLineEndsTheRecordsWithOneFalseReport) {
    // Alone: nothing is downloaded.
    Serve("banner.txt", "1\nx\n" + server->Url("/one.png") + "\nid\n");
    ASSERT_TRUE(LoadAndWait(bm));
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(server->Requests("/one.png"), 0);
    EXPECT_EQ(Bucket(), 0);

    // After a good record: its file is still stored, and no second report follows.
    Serve("banner.txt", Config({{"1", "one.png"}}) + "x\n" + server->Url("/two.jpg") + "\nid\n");
    ASSERT_TRUE(LoadAndWait(bm));
    EXPECT_EQ(reports, std::vector<bool>{false});
    // The report does not wait for this download, so the file may arrive after LoadAndWait has
    // returned.
    EXPECT_TRUE(RunUntil([&] { return std::filesystem::exists(BannerDir() / "one.png"); }, 10));
    // Leaves time for the finished download to send a second report, which the next check rules
    // out.
    RunForPaced(1);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(server->Requests("/two.jpg"), 0);
    EXPECT_EQ(Bucket(), 0);

    // An empty type line leaves its record out: the address after it ends the reading too.
    Serve("banner.txt", Config({{"1", "one.png"}}) + "\n" + server->Url("/two.jpg") + "\nid\n");
    ASSERT_TRUE(LoadAndWait(bm));
    EXPECT_EQ(reports, std::vector<bool>{false});
    // The good record before the empty line stays listed even though the load reports false.
    EXPECT_EQ(bm->bannerList.size(), 1u);
}

TEST_F(BannerLoad, RecordsWithoutAddressOrStoreIdFollowTheLineRules) {
    // A record without an address line is listed bare; one without a store id is not listed;
    // empty lines keep their positions.
    Serve("banner.txt", "1\n1\n\nid-a\n1\n" + server->Url("/one.png") + "\n\n1\n" + server->Url("/two.jpg") + "\nid-c\n\n");
    ASSERT_TRUE(LoadAndWait(bm));
    EXPECT_EQ(reports, std::vector<bool>{true});
    // Three records are read in order: empty address with id-a, one.png with an empty id, two.jpg
    // with id-c. The middle one drops out, so 2 remain and id-c is at index 1.
    ASSERT_EQ(bm->bannerList.size(), 2u);
    EXPECT_EQ(bm->bannerList[0]->url, "");
    EXPECT_FALSE(bm->bannerList[0]->fileName);
    EXPECT_EQ(bm->bannerList[1]->productID, "id-c");
    EXPECT_EQ(server->Requests("/one.png"), 1);  // downloaded, though never listed
}

TEST_F(BannerLoad, NoNetworkReportsFalseAndKeepsTheBucket) {
    // A value other than 0 lets the last check tell a bucket that was left alone from one that was
    // reset.
    engine::PlayerPrefs::SetInt(BannerManager::kBannerTimeKey, 7);
    server->Stop();
    ASSERT_TRUE(LoadAndWait(bm));
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(Bucket(), 7);
    EXPECT_FALSE(std::filesystem::exists(BannerDir() / "bannerinfo3.txt"));
}

TEST_F(BannerLoad, AFailedDownloadLeavesTheRecordWithoutAFileName) {
    Serve("banner.txt", Config({{"1", "missing.png"}, {"1", "one.png"}}));
    ASSERT_TRUE(LoadAndWait(bm));
    // One failed file does not fail the load: the report is true, and whoever shows the record has
    // to check its fileName first.
    EXPECT_EQ(reports, std::vector<bool>{true});
    ASSERT_EQ(bm->bannerList.size(), 2u);
    EXPECT_FALSE(bm->bannerList[0]->fileName);  // a 404 page is no banner
    EXPECT_FALSE(std::filesystem::exists(BannerDir() / "missing.png"));
    EXPECT_EQ(bm->bannerList[1]->fileName, "one.png");
}

// A named pipe where the local copy should be: the load in the same bucket reads it as no copy,
// with one line, and reports false at once instead of waiting for the pipe's other end.
TEST_F(BannerLoad, APipeInPlaceOfTheLocalCopyIsSkippedWithoutBlocking) {
    // Marks the local copy as current, so the load goes to the file on disk and not to the server.
    engine::PlayerPrefs::SetInt(BannerManager::kBannerTimeKey, bm->CurrentBucket());
    const std::filesystem::path pipe = BannerDir() / "bannerinfo3.txt";
    testing_support::MakePipe(pipe);
    engine::LogCapture log;
    bool loaded = false;
    // Opening a named pipe for reading normally waits for a writer. The guard turns such a wait
    // into a failed expectation, and the result is passed out through loaded.
    EXPECT_TRUE(testing_support::ReturnsWithoutBlocking({pipe}, [&] { loaded = LoadAndWait(bm); }));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bannerinfo3.txt: it is a named pipe"));
}

// Hostile servers: nothing outside banners/, bounded bodies, one report within the limit.
TEST_F(BannerLoad, HostileServersNeverWriteOutsideTheFolderNorHoldTheLoad) {
    // One server behaviour: arrange sets the routes when its turn comes, and expected is the
    // single value the load must report.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool expected;
    };
    // 70 * 1024 = 71,680 bytes, above the limit of 64 KiB = 65,536.
    const std::string big(70 * 1024, '1');
    const Case cases[] = {
        {"traversal names",
         [&] {
             server->SetRoute("/banner.txt",
                              bannerdev::Route::Answer("1\n1\n" + server->Url("/../../x") + "\na\n1\n" + server->Url("/etc/passwd") +
                                       "\nb\n1\n" + server->Url("/..\\..\\evil.png") + "\nc\n1\n" + server->Url("/..") +
                                       "\nd\n"));
             // Each path gets a real answer, so the download succeeds and the file name taken from
             // the address is what is put to the test.
             for (const char* p : {"/../../x", "/etc/passwd", "/..\\..\\evil.png", "/.."})
                 server->SetRoute(p, bannerdev::Route::Answer("payload"));
         },
         true},
        {"configuration over 64 KiB", [&] { server->SetRoute("/banner.txt", bannerdev::Route::Answer("1\n" + big)); }, false},
        {"banner file over 16 MiB",
         [&] {
             server->SetRoute("/banner.txt", bannerdev::Route::Answer(Config({{"1", "huge.png"}})));
             // 17 << 20 is 17,825,792 bytes, 1 MiB over the limit, announced for a body of one
             // letter. Only the file is dropped; the record stays, so the load still reports true.
             server->SetRoute("/huge.png", bannerdev::Route::Announcing("x", size_t(17) << 20));
         },
         true},
        {"configuration never answered", [&] { server->SetRoute("/banner.txt", bannerdev::Route::Silent()); }, false},
        {"configuration at one byte a second",
         [&] { server->SetRoute("/banner.txt", bannerdev::Route::Trickle(Config({{"1", "one.png"}}), 1)); }, false},
        {"banner file never answered",
         [&] {
             server->SetRoute("/banner.txt", bannerdev::Route::Answer(Config({{"1", "slow.png"}})));
             // The configuration arrived, so the load ends at its time limit with a true report
             // although the picture never came.
             server->SetRoute("/slow.png", bannerdev::Route::Silent());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the bucket of the case before. Together with the removed folder this makes each
        // case go to the network and not to a local copy.
        engine::PlayerPrefs::DeleteAll();
        std::filesystem::remove_all(BannerDir());
        server->ClearRoutes();
        c.arrange();
        const double start = engine::Time::timeAsDouble();
        // The 15 s are only a ceiling for the wait; the limit that matters is the service's own,
        // checked on the next line with 0.1 s of slack.
        ASSERT_TRUE(LoadAndWait(bm, 15));
        EXPECT_LE(engine::Time::timeAsDouble() - start, BannerManager::kLoadLimitSeconds + 0.1);
        EXPECT_EQ(reports, std::vector<bool>{c.expected});
        // Gives a late answer or download the chance to report again before the count is checked.
        RunForPaced(0.5f);
        EXPECT_EQ(reports.size(), 1u);
        for (const std::string& f : FilesUnder(dir / "data")) {
            // "banners/" is 8 characters long, so a slash found from index 8 on means a subfolder.
            // Only files directly in the folder pass.
            const bool inFolder = f.rfind("banners/", 0) == 0 && f.find('/', 8) == std::string::npos;
            EXPECT_TRUE(inFolder || f.rfind("prefs.db", 0) == 0 || f == "device-id") << f;
        }
        for (const auto& b : bm->bannerList)
            if (b->fileName) {
                // Both separators are refused, since a backslash divides paths on Windows.
                EXPECT_EQ(b->fileName->find_first_of("/\\"), std::string::npos);
            }
    }
    // Seen from data/banners, "../../x" would land here, one level above data; the next check
    // covers a climb of one level.
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "x"));
}

TEST_F(BannerLoad, ASecondLoadTakesOverTheFirstLoadsCallback) {
    // Keeps the first load waiting without an answer, so it is still open when the second one
    // begins.
    server->SetRoute("/banner.txt", bannerdev::Route::Silent());
    std::vector<bool> first;
    bm->LoadBanner([&](bool ok) { first.push_back(ok); });
    RunForPaced(0.2f);
    server->ClearRoutes();
    Serve("banner.txt", Config({{"1", "one.png"}}));
    ASSERT_TRUE(LoadAndWait(bm));
    // Time for the replaced load to call back after all; its list has to stay empty.
    RunForPaced(0.5f);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(bm->reportCount(), 1);
}
