// The video decoder and player, the font fallback chain with Arabic shaping, language tags, the
// browser hand-off and the custom-event service.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "BannerSamples.h"
#include "engine/platform/Analytics.h"
#include "engine/core/Application.h"
#include "engine/platform/Device.h"
#include "engine/render/Font.h"
#include "engine/core/Json.h"
#include "engine/render/TextRender.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoPlayer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Exercises decoding, playback, text layout, language tags, URL opening and event logging through
// their public calls, mostly on small inputs made on the spot. The fixture gives the video tests a
// directory named after the process id, so parallel runs do not share files, and File() turns a
// bare name into a path inside it. A video test writes its clip there, opens it by that path and
// compares what comes out with the size, frame count and rate it asked for. The remaining tests
// use no fixture and work on static engine state, which they set before the calls under test.
class Video : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("sr-video-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The directory goes last, after the base fixture has finished its own teardown.
        std::filesystem::remove_all(dir);
    }
    std::string File(const std::string& name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(Video, DecoderGivesEveryFrameInOrderAndTheSoundTrack) {
    for (const char* name : {"clip.mp4", "clip.avi"}) {
        SCOPED_TRACE(name);
        // 64 by 96 pixels, 12 frames at 12 frames a second, with sound: one second of clip, which
        // is where the 12 frames and the 44100 samples expected below come from.
        ASSERT_TRUE(bannerdev::WriteVideo(File(name), 64, 96, 12, 12, true));
        std::string error;
        auto d = VideoDecoder::Open(File(name), error);
        ASSERT_TRUE(d) << error;
        EXPECT_EQ(d->width(), 64);
        EXPECT_EQ(d->height(), 96);
        EXPECT_NEAR(d->frameRate(), 12, 0.01);
        VideoFrame f;
        int frames = 0;
        // Starts below zero so that a first frame at time 0 still passes the strictly increasing
        // test.
        double last = -1;
        while (d->NextFrame(f)) {
            ++frames;
            EXPECT_GT(f.time, last);
            last = f.time;
            ASSERT_EQ(f.rgba.size(), 64u * 96u * 4u);
        }
        EXPECT_EQ(frames, 12);
        EXPECT_TRUE(d->error().empty()) << d->error();
        // The decoder has already run to its end here, so this proves that a finished decoder can
        // start over at time 0.
        ASSERT_TRUE(d->Rewind());
        ASSERT_TRUE(d->NextFrame(f));
        EXPECT_NEAR(f.time, 0, 1e-6);
        const std::vector<float> sound = d->DecodeAudio(44100, 10);
        // One second at 44100 Hz, give or take 4096 samples (about 0.09 s). A track of the right
        // length could still be silent, hence the peak test after it.
        EXPECT_NEAR(static_cast<double>(sound.size()), 44100.0, 4096.0);
        EXPECT_GT(*std::max_element(sound.begin(), sound.end()), 0.1f);
    }
}

TEST_F(Video, FilesThatAreNoVideoFailWithAReason) {
    std::ofstream(File("text.mp4")) << "this is not a video at all";
    ASSERT_TRUE(bannerdev::WritePicture(File("still.png"), 32, 32, 1));
    ASSERT_TRUE(bannerdev::WriteVideo(File("whole.mp4"), 64, 96, 24, 12, false));
    {
        // The inner scope closes the streams, so the shortened copy is complete on disk before it
        // is opened. Binary mode and istreambuf_iterator keep each byte, whitespace included.
        std::ifstream in(File("whole.mp4"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(File("cut.mp4"), std::ios::binary) << bytes.substr(0, bytes.size() / 3);
    }
    for (const char* name : {"text.mp4", "missing.mp4", "cut.mp4"}) {
        std::string error;
        auto d = VideoDecoder::Open(File(name), error);
        if (d) {
            // A cut file may open; it then ends early instead of running on.
            VideoFrame f;
            // The cap of 100 makes a decoder that does not end fail the comparison with 24, the
            // frame count of the whole clip, instead of hanging the test.
            int frames = 0;
            while (d->NextFrame(f) && frames < 100) ++frames;
            EXPECT_LT(frames, 24) << name;
        } else {
            EXPECT_FALSE(error.empty()) << name;
        }
    }
}

TEST_F(Video, PlayerFollowsGameTimeLoopsAndStops) {
    ASSERT_TRUE(bannerdev::WriteVideo(File("clip.mp4"), 64, 96, 12, 12, false));
    GameObject* go = GameObject::Create("AdsVideo");
    auto* player = go->AddComponent<VideoPlayer>();
    player->url = File("clip.mp4");
    int loops = 0;
    player->loopPointReached.AddListener([&] { ++loops; });
    ASSERT_TRUE(player->Play());
    // Play() has the first frame ready before it returns; no engine frame has run yet.
    EXPECT_EQ(player->frame(), 1);
    const uint64_t first = player->frameSerial();
    RunFor(0.5f);
    // Half a second at 12 frames a second adds 6 frames to the first one, so 7, with one frame of
    // slack for rounding of the time steps.
    EXPECT_NEAR(static_cast<double>(player->frame()), 7, 1);
    EXPECT_NE(player->frameSerial(), first);
    RunFor(1.0f);
    // 1.5 s have passed over a one-second clip: it has wrapped once, and the next wrap would come
    // at about 2 s.
    EXPECT_EQ(loops, 1);
    EXPECT_TRUE(player->isPlaying());
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentFrame(), nullptr);

    std::string reason;
    player->errorReceived.AddListener([&](const std::string& why) { reason = why; });
    // No frame runs after this, so the error has to reach the listener from within Play() itself.
    player->url = File("missing.mp4");
    EXPECT_FALSE(player->Play());
    EXPECT_FALSE(reason.empty());
}

TEST(TextFallback, EveryStartupScriptFindsAFaceWithItsGlyphs) {
    const std::pair<const char*, const char*> samples[] = {
        {"ko", "로딩 중"}, {"ja", "利用規約を見る"}, {"zh-Hans", "查看隐私政策"}, {"zh-Hant", "查看隱私權政策"},
        {"ar", "شروط الخدمة"}, {"ru", "Конфиденциальность"}, {"vi", "Điều khoản dịch vụ"}, {"de", "Datenschutzerklärung"},
    };
    for (const auto& [lang, text] : samples) {
        FontChain chain(40, false, lang);
        ASSERT_NE(chain.primary(), nullptr) << lang;
        const TextLayout layout = LayoutText(chain, {{text, false, {}}}, 0, 1.0f);
        ASSERT_EQ(layout.lines.size(), 1u);
        for (const TextSegment& seg : layout.lines[0].segments) {
            TTF_Font* face = chain.Face(seg.face);
            ASSERT_NE(face, nullptr) << lang;
            for (size_t i = 0; i < seg.text.size();) {
                const auto b = static_cast<unsigned char>(seg.text[i]);
                // Decodes UTF-8 by hand. The lead byte gives the length, and i advances by whole
                // characters, so it lands on a lead byte each time as long as the text is valid.
                const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                // Example for 로, bytes EB A1 9C: n is 3, the mask is 0x0F and leaves 0x0B; adding
                // six bits from each following byte gives 0x2E1 and then 0xB85C.
                uint32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
                for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(seg.text[i + k]) & 0x3F);
                EXPECT_TRUE(TTF_GlyphIsProvided32(face, cp)) << lang << " U+" << std::hex << cp;
                i += n;
            }
        }
    }
}

TEST(TextFallback, ArabicIsShapedRightToLeftAndMixedLinesReadFromTheRight) {
    FontChain chain(40, false, "ar");
    const TextLayout arabic = LayoutText(chain, {{"شروط الخدمة", false, {}}}, 0, 1.0f);
    ASSERT_EQ(arabic.lines.size(), 1u);
    EXPECT_TRUE(arabic.lines[0].rightToLeft);
    ASSERT_EQ(arabic.lines[0].segments.size(), 1u);  // the space stays inside the shaped run
    // Joined letters are narrower than the same letters drawn one by one.
    int isolated = 0;
    // These are the four letters of the word measured below, and both sides use the face that the
    // layout picked, so a different font cannot explain the difference in width.
    for (const char* letter : {"ش", "ر", "و", "ط"}) {
        int w = 0, h = 0;
        TTF_SizeUTF8(chain.Face(arabic.lines[0].segments[0].face), letter, &w, &h);
        isolated += w;
    }
    int joined = 0, h = 0;
    TTF_SizeUTF8(chain.Face(arabic.lines[0].segments[0].face), "شروط", &joined, &h);
    EXPECT_LT(joined, isolated);

    FontChain mixed(40, false, "");
    const TextLayout line = LayoutText(mixed, {{"شروط ABC", false, {}}}, 0, 1.0f);
    ASSERT_EQ(line.lines.size(), 1u);
    // Segments are stored in visual order, left to right. ABC comes last in the string, but in a
    // right-to-left line the last part stands leftmost, so it is segment 0.
    ASSERT_EQ(line.lines[0].segments.size(), 2u);
    EXPECT_TRUE(line.lines[0].rightToLeft);
    EXPECT_EQ(line.lines[0].segments[0].text, "ABC");  // drawn first, on the left
}

TEST(Device, LanguageTagsKeepTheScriptOfChinese) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "zh-Hans"}, {"zh_SG", "zh-Hans"}, {"zh_TW.UTF-8", "zh-Hant"}, {"zh_HK", "zh-Hant"},
        {"zh-Hant-TW", "zh-Hant"},  {"zh", "zh"},         {"ko_KR.UTF-8", "ko"},      {"ar_EG", "ar"},
    };
    // The encoding suffix is dropped, and so is the region, except that for Chinese it first
    // selects the script: CN and SG give Hans, TW and HK give Hant. A script already in the tag is
    // kept, and a bare zh stays bare.
    for (const auto& [locale, tag] : cases) EXPECT_EQ(Device::LanguageTagOfLocale(locale), tag) << locale;
    ASSERT_TRUE(Device::SetLanguageOverride("zh-Hans"));
    EXPECT_EQ(Device::SystemLanguageTag(), "zh-Hans");
    EXPECT_EQ(Device::SystemLanguage(), "zh");
    // An unsupported script is refused through the return value.
    EXPECT_FALSE(Device::SetLanguageOverride("zh-Latn"));
    Device::SetLanguageOverride("");
}

TEST(Application, AnOpenHandlerTakesTheCheckedAddressInsteadOfTheBrowser) {
    std::vector<std::string> got;
    Application::SetOpenURLHandler([&](const std::string& u) {
        got.push_back(u);
        return true;
    });
    EXPECT_TRUE(Application::OpenURL("https://store.test/d?id=a b"));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    // The handler holds a reference to the local vector, so it must be removed before the test
    // returns.
    Application::SetOpenURLHandler(nullptr);
    // One entry proves two things: the space was encoded before the handler saw the address, and
    // the file: address was refused without reaching the handler.
    EXPECT_EQ(got, std::vector<std::string>{"https://store.test/d?id=a%20b"});
}

TEST(Analytics, CustomEventsAreKeptAndWrittenAsJsonLinesNumbersAsNumbers) {
    const auto dir = std::filesystem::temp_directory_path() / ("sr-analytics-" + std::to_string(::getpid()));
    // Set before the first event, because the log file is looked for under this path.
    Application::SetPersistentDataPath(dir.string());
    Analytics::ClearSentEvents();
    // The byte 0xFF is not valid UTF-8, which nlohmann::json refuses to serialise by default; the
    // line must still come out as JSON that parses.
    Analytics::CustomEvent("clickBanner", {{"url", "com.x"}, {"img", "http://h/\xff.png"}});
    Analytics::CustomEvent("KillBossTime", {{"BossLevel", 3}, {"Time", 0}, {"MaxNinjaLevel", INT32_MAX}});
    const auto sent = Analytics::SentEvents();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(std::get<std::string>(sent[0].parameters.at("url")), "com.x");
    EXPECT_EQ(std::get<int>(sent[1].parameters.at("Time")), 0);
    std::ifstream in(dir / "analytics.jsonl");
    std::string line;
    // The file is read straight after the calls, so each event has to be on disk when CustomEvent
    // returns.
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line)["event"], "clickBanner");
    ASSERT_TRUE(std::getline(in, line));
    const auto params = nlohmann::json::parse(line)["params"];
    // A number and a string holding the same digits compare unequal in nlohmann::json, so values
    // written as text would fail here. Key order does not matter.
    EXPECT_EQ(params, nlohmann::json({{"BossLevel", 3}, {"Time", 0}, {"MaxNinjaLevel", INT32_MAX}})) << line;
    Application::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
}
