// Analytics and push messages on the real game scene: the first run's and later runs' pause
// events, the play time (not growing at time scale 0), the reward event of a watched video, the
// inbox of push messages and the registration token kept out of the log and the events file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include <SDL.h>

#include "engine/core/App.h"
#include "engine/platform/Display.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "services/Analytics.h"
#include "services/FireBaseMessage.h"
#include "services/MyStatistics.h"
#include "services/PushMessages.h"
#include "services/ScriptedAds.h"
#include "content/GameState.h"
#include "engine/platform/Device.h"
#include "support/GameTest.h"
#include "support/Undeletable.h"

using testing_support::GameTest;

namespace {

// Runs the real game scene and checks what it leaves behind: lines in the events file, saved
// prefs, files moved out of the inbox, captured log lines and the alert text. The wall clock is
// pinned to a fixed second, so a test decides how much time passes by stepping clock and frames
// together. A typical test sets prefs or inbox files, loads the game, plays, pauses or quits, then
// filters the events file by name and service. Prefs and inbox files have to be in place before
// the scene loads, because its first frames already act on them.
class StatisticsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        analytics::ResetForTests();
        engine::WallClock::SetFixed(1'700'000'000);
    }
    // The clock, time scale and ad backend are static state. gtest calls TearDown even after an
    // ASSERT has ended the test body early, so the next test starts from normal values.
    void TearDown() override {
        engine::WallClock::SetFixed(std::nullopt);
        engine::Time::SetTimeScale(1);
        ads::AdBackend::ResetForTests();
        GameTest::TearDown();
    }
    // The events file, one object per line.
    std::vector<nlohmann::json> Events() {
        std::vector<nlohmann::json> events;
        std::ifstream in(analytics::FilePath());
        // The file is read afresh on each call. A missing file gives an empty list, while a
        // damaged line makes parse throw and so fails the test instead of being dropped.
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
        return events;
    }
    // One event can be written once for "firebase" and once for "custom", so a size of 1 here
    // means once for that service, not once in the file.
    std::vector<nlohmann::json> Named(const std::string& name, const char* service = "firebase") {
        std::vector<nlohmann::json> out;
        for (auto& e : Events())
            if (e["event"] == name && e["service"] == service) out.push_back(e);
        return out;
    }
    // `seconds` of wall clock and game time together.
    void Play(int seconds) {
        // Stepping second by second keeps the two clocks within a second of each other in every
        // frame; one big Advance would show the game a jump.
        for (int i = 0; i < seconds; ++i) {
            engine::WallClock::Advance(1);
            RunFor(1.0f);
        }
    }
    void PauseApp() {
        // A frame runs in each state, so the pause is not undone before the game has run a frame
        // with it.
        engine::App::SetApplicationPaused(true);
        RunFrames(1);
        engine::App::SetApplicationPaused(false);
        RunFrames(1);
    }
};

}  // namespace

TEST_F(StatisticsTest, TheFirstRunSendsTheLanguageAndItsPausesCountFromTheStart) {
    engine::Device::SetLanguageOverride("ko");
    LoadGame();
    RunFrames(2);
    ASSERT_EQ(Named("DeviceLanguage").size(), 1u);
    EXPECT_EQ(Named("DeviceLanguage")[0]["params"]["Language"], "Korean");
    EXPECT_EQ(Named("DeviceLanguage", "custom")[0]["params"]["Language"], "ko");
    // A nonzero FirstGameTime marks the first run as done; the later-run tests preset it for that
    // reason.
    EXPECT_NE(engine::PlayerPrefs::GetInt("FirstGameTime", 0), 0);
    Play(90);
    PauseApp();
    const auto finish = Named("FirstGameFinishTime");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0]["params"]["Time"], 90);
    ASSERT_EQ(Named("FirstGameFinishTime", "custom").size(), 1u);
    EXPECT_EQ(Named("FirstGameFinishTime", "custom")[0]["params"]["Time"], 90) << "a number to both services";
    EXPECT_NEAR(engine::PlayerPrefs::GetInt("PlayTime", 0), 90, 1);
    engine::Device::SetLanguageOverride("");
}

TEST_F(StatisticsTest, ALaterRunSendsTheSecondEventAtEveryPauseAndAStoppedGameAddsNoPlayTime) {
    // Any nonzero value makes this a later run. PlayTime starts at 1000 to show that new time is
    // added to the saved total, not written over it.
    engine::PlayerPrefs::SetInt("FirstGameTime", 500'000'000);
    engine::PlayerPrefs::SetInt("PlayTime", 1000);
    LoadGame();
    RunFrames(2);
    EXPECT_TRUE(Named("DeviceLanguage").empty());
    Play(10);
    PauseApp();
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 600; ++i) engine::App::Frame(kStep);  // ten seconds with the game stopped
    // The frames above do not go through Play, so the wall clock is moved by hand for the same ten
    // seconds.
    engine::WallClock::Advance(10);
    PauseApp();
    engine::Time::SetTimeScale(1);
    const auto events = Named("FirstGameFinishTime2");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_LT(events[0]["params"]["Time"], events[1]["params"]["Time"]) << "both count from the run's start";
    EXPECT_TRUE(Named("FirstGameFinishTime").empty());
    // 1000 saved plus 10 played; counting the stopped ten seconds would give 1020, well outside
    // the tolerance.
    EXPECT_NEAR(engine::PlayerPrefs::GetInt("PlayTime", 0), 1010, 1) << "nothing added at time scale 0";
}

TEST_F(StatisticsTest, ClosingTheWindowSavesThePlayTimeAsTheExitPopupDoes) {
    engine::PlayerPrefs::SetInt("FirstGameTime", 500'000'000);
    engine::PlayerPrefs::SetInt("PlayTime", 1000);
    LoadGame();
    RunFrames(2);
    Play(120);
    // The window's close button (and a SIGTERM, which SDL turns into the same event).
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    engine::Display::Current()->HandleEvent(quit);
    ASSERT_TRUE(engine::App::QuitRequested());
    // The quit event only raises the request, and no main loop runs here to act on it, so the test
    // makes the closing call itself. The expected total is 1000 + 120.
    engine::App::Shutdown();  // what the app does once its loop ends
    EXPECT_NEAR(engine::PlayerPrefs::GetInt("PlayTime", 0), 1120, 1);
}

TEST_F(StatisticsTest, AWatchedVideoSendsTheRewardEventAndOneClosedEarlyDoesNot) {
    ads::ScriptedAds& scripted = ads::ScriptedAds::Use();
    StartPlaying();
    for (const char* mode : {"skip", "watch"}) {
        scripted.SetMode(mode);
        // Starts at -1 so that a request never answered cannot pass for the 0 of a skipped video.
        // The callback holds a reference to this local, so it must have run before the pass ends;
        // 3 seconds leaves room for that.
        int result = -1;
        UIManager::instance()->StartVideo([&result](int r) { result = r; });
        RunFor(3.0f);
        EXPECT_EQ(result, std::string(mode) == "watch" ? 1 : 0) << mode;
    }
    const auto rewards = Named("AdsRewardCount");
    // Both videos ran in one scene, so a single event means the skipped one added none.
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]["params"]["AdsType"], 0);
    EXPECT_EQ(content::GameSection()["analyticsEvents"], analytics::EventCount());
}

TEST_F(StatisticsTest, AReadMessageThatCanNeitherMoveNorGoIsLoggedAndNeverReadTwice) {
    std::filesystem::create_directories(messaging::InboxFolder());
    const std::string stuckFile = messaging::InboxFolder() + "/1.json";
    std::ofstream(stuckFile) << R"({"from": "sender-1", "notification": {"body": "once"}})";
    std::ofstream(messaging::InboxFolder() + "/2.json") << R"({"from": "sender-2", "notification": {"body": "twice"}})";
    testing_support::Undeletable stuck(stuckFile);
    // Without the flag the file could be moved or deleted normally and the expected error would
    // never be logged, so the test is skipped rather than failed.
    if (!stuck.held()) GTEST_SKIP() << "the file system keeps no immutable flag here (or we are not root)";
    std::vector<std::string> bodies;
    messaging::Subscribe({nullptr, [&bodies](const messaging::Message& m) { bodies.push_back(m.Body); }});
    engine::LogCapture log;
    messaging::Pump();
    // The second pump finds 1.json still in the inbox and must recognise it as already read.
    messaging::Pump();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Push messages: cannot delete " + stuckFile +
                                                          " (Operation not permitted); it stays in the inbox"));
    EXPECT_EQ(bodies, (std::vector<std::string>{"once", "twice"})) << "each message once";
    EXPECT_TRUE(std::filesystem::exists(stuckFile));
    EXPECT_TRUE(std::filesystem::exists(messaging::InboxFolder() + "/read/2.json")) << "the other one is moved";
}

TEST_F(StatisticsTest, InboxMessagesAreShownAndLoggedBadFilesSkippedTheTokenNeverWritten) {
    std::filesystem::create_directories(messaging::InboxFolder());
    std::ofstream(messaging::InboxFolder() + "/1.json")
        << R"({"from": "sender-42", "notification": {"title": "News", "body": "A new ninja awaits"}})";
    std::ofstream(messaging::InboxFolder() + "/2.json") << "not a message";
    std::ofstream(messaging::InboxFolder() + "/3.json") << R"({"notification": {"body": "no sender"}})";
    // A sender that would forge a log line of its own.
    std::ofstream(messaging::InboxFolder() + "/5.json")
        << R"({"from": "sender-7\n[Error] forged", "notification": {"body": "Double gold today"}})";
    // Capture starts before the scene loads, so the registration token line from startup is
    // included.
    engine::Log::StartCapture();
    LoadGame();
    RunFor(1.7f);
    EXPECT_EQ(UIManager::instance()->AlertText(), "") << "nothing over the title before the start";
    UIManager::instance()->GameStart();
    RunFor(1.05f);
    // The messages waiting at start are shown once play runs (within a poll), one after the other.
    RunFor(FireBaseMessage::kPollSeconds);
    EXPECT_EQ(UIManager::instance()->AlertText(), "A new ninja awaits");
    RunFor(FireBaseMessage::kAlertSeconds);
    // The second alert comes from 5.json: the bad files 2 and 3 take no turn in the queue.
    EXPECT_EQ(UIManager::instance()->AlertText(), "Double gold today");
    const auto lines = engine::Log::StopCapture();
    auto logged = [&lines](const std::string& part) {
        for (const auto& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("Received a new message from: sender-42"));
    // JSON parsing turns the sender's \n into a real line break; the log must show it as a
    // backslash and an n, which is what the doubled backslash matches.
    EXPECT_TRUE(logged("Received a new message from: sender-7\\n[Error] forged"));
    for (const auto& l : lines) EXPECT_EQ(l.text.find('\n'), std::string::npos) << l.text;
    EXPECT_TRUE(logged("Received a registration token"));
    EXPECT_TRUE(logged("2.json skipped"));
    EXPECT_TRUE(logged("3.json skipped"));
    EXPECT_TRUE(std::filesystem::exists(messaging::InboxFolder() + "/rejected/2.json"));
    EXPECT_TRUE(std::filesystem::exists(messaging::InboxFolder() + "/read/1.json"));
    EXPECT_FALSE(std::filesystem::exists(messaging::InboxFolder() + "/1.json"));
    std::ifstream tokenFile(dir / "messaging-token");
    std::string token;
    tokenFile >> token;
    // An empty token would be found in any text, so the two searches below mean something only
    // once its length is confirmed.
    ASSERT_EQ(token.size(), 64u);
    EXPECT_FALSE(logged(token));
    std::ifstream events(analytics::FilePath());
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string all((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find(token), std::string::npos);
    // A message dropped while the game runs is shown within a second.
    RunFor(2.0f);
    std::ofstream(messaging::InboxFolder() + "/4.json") << R"({"from": "sender-42", "notification": {"body": "Boss week"}})";
    RunFor(1.2f);
    EXPECT_EQ(UIManager::instance()->AlertText(), "Boss week");
}
