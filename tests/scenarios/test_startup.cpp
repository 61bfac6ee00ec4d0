// The app as it opens: the headless runner from nothing, against a banner server on 127.0.0.1.
#include <gtest/gtest.h>

#include "BannerSamples.h"
#include "HttpFolderServer.h"
#include "support/RunGame.h"

using testing_support::ObjectAt;
using testing_support::RunGame;
using testing_support::ScratchDir;

namespace {

// Exceptions are turned off, so a missing or malformed file gives a discarded JSON value instead
// of throwing here.
nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(StartupScenario, FromNothingAgreeSeeTheBannerClickItAndReachTheGame) {
    auto dir = ScratchDir("startup");
    std::filesystem::create_directories(dir / "www");
    // The server comes up before banner.txt is written, because that file has to contain the
    // server's own address for the picture.
    bannerdev::HttpFolderServer server((dir / "www").string());
    ASSERT_TRUE(server.listening());
    ASSERT_TRUE(bannerdev::WritePicture((dir / "www" / "promo.png").string(), 360, 640, 1));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game asks for it. The last line is the app id that later turns up in both the opened store
    // link and the analytics event.
    std::ofstream(dir / "www" / "banner.txt") << "1\n1\n" << server.Url("/promo.png") << "\ncom.shadowriser.sample\n";

    // Each suffix after DUMP ends up on the file name, so DUMP.agree is read back as
    // dump.json.agree. The plain DUMP at the end is what run.dump holds.
    auto run = RunGame(dir,
                       "wait 0.7\n"
                       "dump DUMP.agree\n"
                       "tap-object OnAgree\n"
                       "wait 1.2\n"
                       "dump DUMP.banner\n"
                       "tap-object bannerImageFull\n"
                       "wait 3.2\n"
                       "dump DUMP\n",
                       "--scene 0 --seed 1 --banner-url " + server.Url("/banner.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto agree = ReadJson(dir / "dump.json.agree");
    EXPECT_EQ(agree["scene"], 0);
    EXPECT_EQ(ObjectAt(agree, "BannerManager/Agreement")["active"], true);
    EXPECT_EQ(ObjectAt(agree, "BannerManager/LoadingBar")["active"], false);

    const auto banner = ReadJson(dir / "dump.json.banner");
    EXPECT_EQ(banner["scene"], 0);
    EXPECT_EQ(banner["prefs"]["AgreementCheck"], 1);
    EXPECT_EQ(banner["startup"]["shownBanner"], "promo.png");
    EXPECT_EQ(ObjectAt(banner, "BannerManager/bannerImageFull")["active"], true);
    EXPECT_EQ(ObjectAt(banner, "BannerManager/ButtonClose")["active"], true);

    EXPECT_EQ(run.dump["scene"], 1);
    // The whole array is compared, so a second opened link would fail the test as well as a wrong
    // one.
    EXPECT_EQ(run.dump["openedUrls"], nlohmann::json::array({"https://play.google.com/store/apps/details?id=com.shadowriser.sample"}));
    EXPECT_EQ(server.Requests("/banner.txt"), 1);
    EXPECT_EQ(server.Requests("/promo.png"), 1);
    std::ifstream events(dir / "data" / "analytics.jsonl");
    std::string line;
    // The log holds one JSON object per line and just the first is read, so the banner click has
    // to be the first event recorded.
    ASSERT_TRUE(std::getline(events, line));
    const auto event = nlohmann::json::parse(line);
    EXPECT_EQ(event["event"], "clickBanner");
    EXPECT_EQ(event["params"]["url"], "com.shadowriser.sample");
    EXPECT_EQ(event["params"]["img"], server.Url("/promo.png"));
}

// AgreementCheck is set beforehand, the same value the agreement tap saves in the scenario above,
// so the run goes straight to the loading text. Each language gets its own scratch directory,
// which keeps saved state from leaking between runs. Note that plain "zh" and "zh-Hans" expect
// different scripts, while "zh-Hant" expects the English text.
TEST(StartupScenario, StartupTextsFollowTheDeviceLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"ko", "로딩 중…"}, {"ja", "読み込み中…"}, {"ar", "جارٍ التحميل…"}, {"zh", "載入中…"},
        {"zh-Hans", "加载中…"}, {"zh-Hant", "Loading…"}, {"vi", "Đang tải…"},
    };
    for (const auto& [lang, loading] : cases) {
        auto dir = ScratchDir(std::string("lang-") + lang);
        auto run = RunGame(dir, "pref-int AgreementCheck 1\nframes 2\ndump DUMP\n",
                           std::string("--scene 0 --banner-url http://127.0.0.1:1/banner.txt --lang ") + lang);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(ObjectAt(run.dump, "BannerManager/LoadingBar/LoadingText")["text"], loading) << lang;
    }
}
