/*
 * Checks sound playback from clip to channel, then the code that makes samples. The engine tests
 * start an Audio subsystem with a chosen backend, play clips through sources and compare the
 * count, names and volumes of the sounding voices. The mixer backend plays in real time on SDL's
 * audio thread, while the silent one counts frame time, so waiting differs between them. Volumes
 * are static and have to be put back after a change. The Synth tests need no engine: they measure
 * sample vectors directly by peak, length and sign changes.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/audio/Synth.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<AudioClip> Beep(const std::string& name, float seconds) {
    return AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.25f), 44100);
}

class AudioTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // The master volume is static and outlives a test, so it goes back to 1 for the next one.
        AudioListener::SetVolume(1);
        EngineTest::TearDown();
    }
    // The mixer backend needs a device; CTest runs with SDL's dummy driver, which always opens.
    Audio* Start(Audio::Backend backend) {
        auto* audio = static_cast<Audio*>(App::AddSubsystem(std::make_unique<Audio>(backend)));
        // A machine without a usable device may end up with another backend. That counts as a
        // failure only under the dummy driver; elsewhere a test can look at backend() and leave
        // out its mixer checks.
        if (backend == Audio::Backend::Mixer && audio->backend() != Audio::Backend::Mixer) {
            const char* driver = std::getenv("SDL_AUDIODRIVER");
            EXPECT_FALSE(driver && std::string(driver) == "dummy") << "the dummy driver should always open";
        }
        return audio;
    }
    static AudioSource* Source(const char* name = "EffectPlayer") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
};

TEST_F(AudioTest, ClipFromSamplesHasTheLengthOfItsSamples) {
    struct Case {
        size_t samples;
        int rate;
        float seconds;
    };
    Start(Audio::Backend::Mixer);
    for (const Case c : {Case{44100, 44100, 1.0f}, Case{11025, 44100, 0.25f}, Case{22050, 22050, 1.0f}, Case{0, 44100, 0}}) {
        SCOPED_TRACE(std::to_string(c.samples) + " at " + std::to_string(c.rate));
        auto clip = AudioClip::FromSamples("tone", std::vector<float>(c.samples, 0.5f), c.rate);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->length(), c.seconds, 1e-6f);
        EXPECT_EQ(clip->samples(), static_cast<int64_t>(c.samples));
        if (!Audio::IsMixerOpen() || c.samples == 0) continue;
        // The chunk handed to the mixer lasts as long, whatever the device's format.
        int freq = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &channels));
        Mix_Chunk* chunk = clip->Chunk();
        ASSERT_NE(chunk, nullptr);
        // Bytes divided by bytes per frame give frames, and frames divided by the rate give
        // seconds. With 16-bit stereo at 44100 Hz, 176400 bytes are 44100 frames, or 1 s.
        const double chunkSeconds = chunk->alen / double(SDL_AUDIO_BITSIZE(format) / 8 * channels) / freq;
        EXPECT_NEAR(chunkSeconds, c.seconds, 0.002);
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::FromSamples("bad", {0.1f}, 100), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad"));
}

TEST_F(AudioTest, OneShotsOverlapAndMusicKeepsPlaying) {
    for (Audio::Backend backend : {Audio::Backend::Mixer, Audio::Backend::Silent}) {
        SCOPED_TRACE(backend == Audio::Backend::Mixer ? "mixer" : "silent");
        // Shuts down the previous round first, so that the sounds of one backend are not counted
        // under the other.
        App::Shutdown();
        Audio* audio = Start(backend);
        auto hit = Beep("hit1", 0.1f);
        auto music = Beep("BGSND_Normal", 0.5f);
        AudioSource* effects = Source();
        AudioSource* bg = Source("BGPlayer1");
        bg->clip = music;
        bg->loop = true;
        bg->Play();
        // Three plays of one clip on one source take three channels besides the music, which makes
        // four. Playing the music again further down replaces its own voice, so the count stays at
        // four.
        for (int i = 0; i < 3; ++i) effects->PlayOneShot(hit);
        EXPECT_EQ(audio->PlayingCount(), 4);
        if (audio->backend() == Audio::Backend::Mixer) {
            EXPECT_EQ(Mix_Playing(-1), 4);
        }
        bg->Play();  // restarts the music alone
        EXPECT_EQ(audio->PlayingCount(), 4);
        EXPECT_TRUE(effects->isPlaying());

        // A silent run ends sounds after their length of frame time; the mixer after real time.
        if (audio->backend() == Audio::Backend::Mixer) {
            // The deadline keeps a sound that does not end from hanging the run; the check after
            // the wait fails instead.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (effects->isPlaying() && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                RunFrames(1);
            }
        } else {
            RunFor(0.07f);
            EXPECT_TRUE(effects->isPlaying());
            RunFor(0.05f);
        }
        EXPECT_FALSE(effects->isPlaying());
        EXPECT_TRUE(bg->isPlaying());
        EXPECT_EQ(audio->PlayingCount(), 1);
        bg->SetEnabled(false);
        EXPECT_EQ(audio->PlayingCount(), 0);
    }
}

// What the mixer sends to the device, summed while a test listens.
struct Listened {
    // Atomic because SDL_mixer calls the listener on its audio thread while the test runs on its
    // own.
    std::atomic<double> squares{0};
    std::atomic<int64_t> samples{0};
    std::atomic<int64_t> loud{0};
};
Listened listened;

// Post-mix hook that sums a block in locals and publishes the totals at its end. It reads the
// stream as 16-bit samples, so the device format must be checked before it is installed. Samples
// beyond 1000 count as loud, which leaves out silence and the moments near a zero crossing.
void Listen(void*, Uint8* stream, int bytes) {
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    double sum = 0;
    int64_t loud = 0;
    for (int i = 0; i < bytes / 2; ++i) {
        sum += double(s[i]) * s[i];
        if (std::abs(s[i]) > 1000) ++loud;
    }
    listened.squares = listened.squares + sum;
    listened.samples += bytes / 2;
    listened.loud += loud;
}

TEST_F(AudioTest, LongSynthesisedClipsPlayConvertedAsTheyGoWithoutADecodedCopy) {
    Audio* audio = Start(Audio::Backend::Mixer);
    if (audio->backend() != Audio::Backend::Mixer) return;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &channels));
    if (format != AUDIO_S16SYS) GTEST_SKIP() << "the mixer opened in another format";
    // Nine seconds of a 441 Hz tone at half scale, at the music's rate.
    std::vector<float> tone(22050 * 9);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2 * 3.14159265f * 441 * float(i) / 22050);
    struct Case {
        std::shared_ptr<AudioClip> clip;
        bool streamed;
    };
    // The nine-second clip is expected to be streamed and its first second alone is not, so the
    // same listening check runs on both paths.
    const Case cases[] = {{AudioClip::FromSamples("music", tone, 22050), true},
                          {AudioClip::FromSamples("hit", std::vector<float>(tone.begin(), tone.begin() + 22050), 22050), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip->name());
        EXPECT_EQ(c.clip->streamed(), c.streamed);
        AudioSource* s = Source("BGPlayer1");
        s->clip = c.clip;
        s->loop = true;
        s->Play();
        listened.squares = 0;
        listened.samples = 0;
        listened.loud = 0;
        Mix_SetPostMix(Listen, nullptr);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            RunFrames(1);
        }
        // The hook comes out before the totals are read, so they no longer change.
        Mix_SetPostMix(nullptr, nullptr);
        ASSERT_GT(listened.samples.load(), 4096);
        // A sine at half scale: the louder part of the output, and its level, are the tone's.
        const double loudShare = double(listened.loud) / double(listened.samples);
        // Quiet samples are in the sum of squares but not in the divisor. A half-scale sine is
        // beyond 1000 about 96% of the time, so this raises the level by only about 2%, well
        // inside the tolerance around 0.354.
        const double rms = std::sqrt(listened.squares / double(listened.loud));
        EXPECT_GT(loudShare, 0.6) << "the tone sounds through the listening time";
        EXPECT_NEAR(rms / 32767.0, 0.5 / std::sqrt(2.0), 0.05);
        // Playing must not leave a decoded copy behind in the streamed clip, while the short one
        // does hold its copy.
        EXPECT_EQ(c.clip->decoded(), !c.streamed);
        GameObject::DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioTest, WhenEveryChannelSoundsTheOldestOneShotGivesWay) {
    Audio* audio = Start(Audio::Backend::Mixer);
    AudioSource* music = Source("BGPlayer1");
    music->clip = Beep("music", 2.0f);
    music->loop = true;
    music->Play();
    AudioSource* effects = Source();
    std::vector<std::shared_ptr<AudioClip>> clips;
    // Distinct names let the remaining voices show which sounds were dropped. With the looping
    // music there are 41 sounds, more than there are channels.
    for (int i = 0; i < 40; ++i) {
        clips.push_back(Beep("hit" + std::to_string(i), 1.0f));
        effects->PlayOneShot(clips.back());
    }
    EXPECT_EQ(audio->PlayingCount(), Audio::kChannels);
    const auto voices = audio->Voices();
    // The music started before the hits and must still survive, so age decides among the one-shots
    // and not against the loop. The oldest one-shot, hit0, is gone, and the newest, hit39, sounds.
    EXPECT_TRUE(std::any_of(voices.begin(), voices.end(), [](const VoiceInfo& v) { return v.clip == "music" && v.loop; }));
    EXPECT_TRUE(std::any_of(voices.begin(), voices.end(), [](const VoiceInfo& v) { return v.clip == "hit39"; }));
    EXPECT_FALSE(std::any_of(voices.begin(), voices.end(), [](const VoiceInfo& v) { return v.clip == "hit0"; }));
}

TEST_F(AudioTest, MasterVolumeClampsAndScalesEveryChannel) {
    struct Case {
        float set, expected;
    };
    LogCapture log;
    // Values outside 0 to 1 go to the nearer bound. NaN compares false with both bounds, so it is
    // a case of its own: it becomes 0 and logs an error.
    for (const Case c : {Case{-1, 0}, Case{0.5f, 0.5f}, Case{2, 1}, Case{NAN, 0}, Case{1, 1}}) {
        AudioListener::SetVolume(c.set);
        EXPECT_EQ(AudioListener::volume(), c.expected) << c.set;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a number"));

    Audio* audio = Start(Audio::Backend::Mixer);
    if (audio->backend() != Audio::Backend::Mixer) return;
    AudioSource* s = Source();
    s->volume = 0.5f;
    s->PlayOneShot(Beep("coin", 1.0f), 0.5f);
    AudioListener::SetVolume(0.5f);
    // Passing -1 asks Mix_Volume for the current value without changing it. One sound plays here,
    // so the first busy channel is the right one.
    const auto channelVolume = [] {
        for (int ch = 0; ch < Audio::kChannels; ++ch)
            if (Mix_Playing(ch)) return Mix_Volume(ch, -1);
        return -1;
    };
    // Source 0.5, one-shot 0.5 and master 0.5 multiply to 1/8, which is 16 of MIX_MAX_VOLUME's
    // 128. No frame has run since SetVolume, so the change has to reach the channel at once.
    EXPECT_EQ(channelVolume(), MIX_MAX_VOLUME / 8);
    s->mute = true;
    RunFrames(1);
    EXPECT_EQ(channelVolume(), 0);
    s->mute = false;
    AudioListener::SetVolume(1);
    RunFrames(1);
    EXPECT_EQ(channelVolume(), MIX_MAX_VOLUME / 4);
}

TEST_F(AudioTest, GroupVolumesScaleOnlyTheirOwnSourcesAndClamp) {
    Audio* audio = Start(Audio::Backend::Silent);
    AudioSource* music = Source("Music");
    music->group = 1;
    AudioSource* effects = Source("Effects");
    music->PlayOneShot(Beep("song", 5));
    effects->PlayOneShot(Beep("hit", 5));
    const auto volumeOf = [audio](const std::string& clip) {
        for (const VoiceInfo& v : audio->Voices())
            if (v.clip == clip) return v.volume;
        return -1.0f;
    };
    AudioListener::SetGroupVolume(1, 0.25f);
    EXPECT_FLOAT_EQ(volumeOf("song"), 0.25f);
    EXPECT_FLOAT_EQ(volumeOf("hit"), 1.0f);
    AudioListener::SetGroupVolume(0, 2.0f);
    EXPECT_FLOAT_EQ(AudioListener::groupVolume(0), 1.0f);
    AudioListener::SetGroupVolume(0, NAN);
    EXPECT_FLOAT_EQ(volumeOf("hit"), 0.0f);
    AudioListener::SetGroupVolume(7, 0.5f);  // no such group: nothing changes
    EXPECT_FLOAT_EQ(AudioListener::groupVolume(7), 1.0f);
    // Group volumes are static too, and TearDown resets the master alone.
    AudioListener::SetGroupVolume(0, 1);
    AudioListener::SetGroupVolume(1, 1);
}

TEST_F(AudioTest, DisabledOrDestroyedSourcesFallSilent) {
    Audio* audio = Start(Audio::Backend::Silent);
    AudioSource* a = Source("A");
    a->PlayOneShot(Beep("x", 5));
    a->SetEnabled(false);
    a->PlayOneShot(Beep("y", 5));  // a disabled source plays nothing
    EXPECT_EQ(audio->PlayingCount(), 0);
    AudioSource* b = Source("B");
    b->clip = Beep("z", 5);
    b->playOnAwake = true;
    // playOnAwake was off when the source was created, so the object is switched off and on to
    // make it start by itself.
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(b->isPlaying());
    GameObject::Destroy(b->gameObject());
    RunFrames(1);
    EXPECT_EQ(audio->PlayingCount(), 0);
}

class AudioFileTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards
        // and can go into dir.
        std::string pattern = (fs::temp_directory_path() / "sr-audio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        fs::remove_all(dir);
        AudioTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path dir;
};

// Writes the low n bytes of v, lowest first, whatever the machine's byte order. Le(22050, 4) gives
// 22 56 00 00 in hex.
std::string Le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
}

// 16-bit stereo PCM at 22050 Hz: a format the mixer must convert.
std::string StereoWav(uint32_t frames) {
    // A frame is 4 bytes, two channels of 16 bits. 100 frames make 400 bytes of data and a RIFF
    // size of 436, which counts what follows the first eight bytes.
    const uint32_t data = frames * 4;
    std::string w = "RIFF" + Le(36 + data, 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(2, 2) + Le(22050, 4) +
                    Le(22050 * 4, 4) + Le(4, 2) + Le(16, 2) + "data" + Le(data, 4);
    // The left channel carries a sine and the right stays silent. The cast through int16_t keeps
    // the two's complement bits of negative samples.
    for (uint32_t i = 0; i < frames; ++i) w += Le(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))), 2) + Le(0, 2);
    return w;
}

TEST_F(AudioFileTest, AWavFileLoadsAndPlays) {
    for (Audio::Backend backend : {Audio::Backend::Silent, Audio::Backend::Mixer}) {
        App::Shutdown();
        Audio* audio = Start(backend);
        auto clip = AudioClip::FromFile(Write("click.wav", StereoWav(5513)));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_NEAR(clip->length(), 0.25f, 1e-3f);
        Source()->PlayOneShot(clip);
        EXPECT_EQ(audio->PlayingCount(), 1);
    }
}

TEST_F(AudioFileTest, DamagedFilesAreRefusedWithALogLine) {
    Start(Audio::Backend::Mixer);
    const std::string wav = StereoWav(100);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // cut.wav ends inside the format chunk, after 30 of the 44 header bytes. badformat.wav changes
    // just the two-byte format tag at offset 20. fake.ogg has the right first four bytes and
    // filler after them.
    const std::vector<Case> cases = {
        {"noise.wav", std::string(300, '\x5a')},
        {"empty.ogg", ""},
        {"cut.wav", wav.substr(0, 30)},
        {"badformat.wav", wav.substr(0, 20) + Le(0x55, 2) + wav.substr(22)},
        {"fake.ogg", "OggS" + std::string(200, '\x01')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(AudioClip::FromFile(Write(c.name, c.bytes)), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.name));
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::FromFile((dir / "missing.wav").string()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.wav"));
}

// ---- synthesis ----

int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    // Zero counts as positive, so {1, 0, -1, 2} has two changes. A plain tone crosses twice a
    // cycle, which makes the count a measure of pitch.
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
    return n;
}

TEST(Synth, TonesHaveTheirPitchLengthAndEnvelope) {
    const Envelope env{0.01f, 0.1f, 0.5f, 0.2f};
    for (Waveform w : {Waveform::Sine, Waveform::Triangle, Waveform::Square, Waveform::Saw}) {
        SCOPED_TRACE(static_cast<int>(w));
        const auto s = Synth::Tone(w, 441, 1.0f, env, 0.8f);
        ASSERT_EQ(s.size(), size_t(44100 * 1.2));
        // 441 Hz: 882 sign changes a second, counted over the sustained half second.
        EXPECT_NEAR(ZeroCrossings(s, 22050, 44100) * 2, 882, 6);
        EXPECT_LE(Synth::Peak(s), 0.8f * 1.1f);
        // Sustain holds at half the peak; the release ends in silence.
        const std::vector<float> sustained(s.begin() + 22050, s.begin() + 44100);
        EXPECT_NEAR(Synth::Peak(sustained) / Synth::Peak(s), 0.5f, 0.06f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
    }
    // Compares the first and last tenth of a second. Held at 200 Hz a tenth would cross zero 40
    // times, and at 800 Hz 160 times.
    const auto sweep = Synth::Sweep(Waveform::Sine, 200, 800, 1.0f, {0.001f, 0, 1, 0});
    EXPECT_LT(ZeroCrossings(sweep, 0, 4410), ZeroCrossings(sweep, 39690, 44100));
}

TEST(Synth, NoiseIsRepeatableBySeedAndDarkerWithALowerCutoff) {
    const Envelope env{0.001f, 0.05f, 0, 0.05f};
    const auto a = Synth::Noise(0.2f, env, 0.5f, 8000, 7);
    EXPECT_EQ(a, Synth::Noise(0.2f, env, 0.5f, 8000, 7));
    EXPECT_NE(a, Synth::Noise(0.2f, env, 0.5f, 8000, 8));
    // The seed and envelope match the bright one, so the cutoff is the only difference, and fewer
    // crossings stand for a darker sound.
    const auto dark = Synth::Noise(0.2f, {0.001f, 0, 1, 0}, 0.5f, 300, 7);
    const auto bright = Synth::Noise(0.2f, {0.001f, 0, 1, 0}, 0.5f, 15000, 7);
    EXPECT_LT(ZeroCrossings(dark, 0, dark.size()) * 4, ZeroCrossings(bright, 0, bright.size()));
    EXPECT_GT(Synth::Peak(Synth::Chime(880, 0.3f)), 0.1f);
}

TEST(Synth, SequenceLoopsWrapTheirTailsToTheStart) {
    Instrument pluck;
    pluck.envelope = {0.005f, 0.05f, 0.6f, 0.25f};
    // 120 bpm, four beats: two seconds. The last note's release runs past the end.
    const std::vector<Note> notes = {{0, 1, Synth::MidiToHz(60), 1}, {3.5f, 0.5f, Synth::MidiToHz(67), 1}};
    // At 120 bpm a beat is 0.5 s, so the loop has 2 * 44100 samples. Note two sounds from 1.75 s
    // to 2 s, and its 0.25 s release has to wrap round to the start.
    const auto loop = Synth::Sequence(notes, pluck, 120, 4);
    ASSERT_EQ(loop.size(), size_t(88200));
    EXPECT_NEAR(Synth::MidiToHz(69), 440, 1e-3f);
    // Between the first note's release and the second note: silence.
    EXPECT_LT(Synth::Peak(std::vector<float>(loop.begin() + 44100, loop.begin() + 66150)), 1e-4f);
    // The first 0.2 s hold the start of note one plus the tail of note two: louder than note one alone.
    const auto single = Synth::Sequence({notes[0]}, pluck, 120, 4);
    // Samples 4410 to 8820 are 0.1 to 0.2 s, inside that wrapped tail.
    const std::vector<float> headWithTail(loop.begin() + 4410, loop.begin() + 8820);
    const std::vector<float> headAlone(single.begin() + 4410, single.begin() + 8820);
    EXPECT_NE(headWithTail, headAlone);
}

TEST(Synth, LimiterKeepsEightStackedHitsInsideFullScale) {
    std::vector<float> mix;
    for (uint32_t i = 0; i < 8; ++i) {
        auto hit = Synth::Noise(0.15f, {0.001f, 0.05f, 0.2f, 0.05f}, 1.0f, 6000, i + 1);
        Synth::Normalize(hit, 0.4f);
        EXPECT_NEAR(Synth::Peak(hit), 0.4f, 1e-6f);
        // The hits start 100 samples apart and so overlap for most of their length. Eight peaks of
        // 0.4 could add up to 3.2.
        Synth::MixInto(mix, hit, i * 100);
    }
    // A mix that stayed within 1 would let the limiter check pass without testing anything.
    ASSERT_GT(Synth::Peak(mix), 1.0f);
    std::vector<float> limited = mix;
    Synth::SoftLimit(limited, 0.7f);
    EXPECT_LT(Synth::Peak(limited), 1.0f);
    for (size_t i = 0; i < mix.size(); ++i) {
        if (std::fabs(mix[i]) <= 0.7f) {
            ASSERT_EQ(limited[i], mix[i]) << i;
        }
        // Where the input rises the output must not fall, so louder samples keep their order even
        // above the threshold.
        if (i > 0 && mix[i] > mix[i - 1]) {
            ASSERT_GE(limited[i], limited[i - 1]) << i;  // no folding over
        }
    }
}

}  // namespace
