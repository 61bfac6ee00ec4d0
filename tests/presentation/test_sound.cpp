// The synthesised sound bank and the sound manager on the real audio subsystem: one clip per kind,
// short effects, headroom for a volley of hits, music that loops without a click, the boss music
// over the field music, the weapon-sound slots, and the master volume muting everything.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/audio/Synth.h"
#include "presentation/PresentationTest.h"
#include "presentation/SoundBank.h"
#include "save/GameConfig.h"

using engine::Audio;
using engine::LogCapture;
using engine::LogLevel;
using engine::VoiceInfo;
using Kind = SoundManager::EffectSoundType;

namespace {

// The loops below walk this list, so a new kind is covered only once it is added here. The first
// test compares its size with the bank's soundList and fails when the two drift apart.
constexpr Kind kAllKinds[] = {Kind::gameStart, Kind::button_click, Kind::get_gold, Kind::get_dia, Kind::newarrive,
                              Kind::fusion,    Kind::hit1,         Kind::hit2,     Kind::bossWin};

class SoundTest : public presentation_test::PresentationTest {
protected:
    // The unique_ptr hands ownership to App, so callers only borrow the pointer and must not use
    // it after App::Shutdown.
    Audio* StartAudio(Audio::Backend backend = Audio::Backend::Mixer) {
        return static_cast<Audio*>(engine::App::AddSubsystem(std::make_unique<Audio>(backend)));
    }
    // Builds the manager as the game's content does and returns it through the singleton. Tests
    // that listen for voices start the audio first.
    SoundManager* Manager() {
        content::BuildSoundManager();
        return SoundManager::instance();
    }
    // Picks out the voices that belong to one player by comparing source pointers. The result is a
    // copy taken at that moment, so tests call it again after each change.
    static std::vector<VoiceInfo> VoicesOf(Audio* audio, const engine::Handle<engine::AudioSource>& source) {
        std::vector<VoiceInfo> out;
        for (const VoiceInfo& v : audio->Voices())
            if (v.source == source.get()) out.push_back(v);
        return out;
    }
};

TEST_F(SoundTest, EveryKindHasADistinctShortClip) {
    const SoundBank& bank = SoundBank::Get();
    // The kind is used as an index into soundList below, so a size mismatch has to stop the test
    // here.
    ASSERT_EQ(bank.soundList.size(), std::size(kAllKinds));
    std::set<const engine::AudioClip*> clips;
    std::set<std::string> names;
    std::vector<std::vector<float>> rendered;
    for (Kind k : kAllKinds) {
        SCOPED_TRACE(SoundManager::TypeName(k));
        const SoundManager::SoundInfo& info = bank.soundList[static_cast<size_t>(k)];
        EXPECT_EQ(info.type, k);
        ASSERT_TRUE(info.clip);
        // The first take lives in info.clip and only the further ones in variants, hence the one
        // added before comparing with TakeCount.
        EXPECT_EQ(static_cast<int>(info.variants.size()) + 1, SoundBank::TakeCount(k));
        // Putting info.clip first makes the position in this list equal to the take number that
        // RenderEffect expects.
        std::vector<std::shared_ptr<const engine::AudioClip>> takes{info.clip};
        takes.insert(takes.end(), info.variants.begin(), info.variants.end());
        for (int t = 0; t < static_cast<int>(takes.size()); ++t) {
            const auto& clip = takes[static_cast<size_t>(t)];
            ASSERT_TRUE(clip);
            // Both sets gather over all kinds and takes, and insert reports false for a repeat, so
            // a clip or name reused anywhere in the bank is caught.
            EXPECT_TRUE(clips.insert(clip.get()).second) << clip->name() << " is shared with another kind or take";
            EXPECT_TRUE(names.insert(clip->name()).second) << clip->name();
            if (k == Kind::bossWin) {
                EXPECT_GT(clip->length(), 0.5f);
                EXPECT_LT(clip->length(), 3.0f);
            } else {
                EXPECT_GT(clip->length(), 0.01f);
                EXPECT_LT(clip->length(), 0.3f) << clip->name();
            }
            std::vector<float> pcm = SoundBank::RenderEffect(k, t);
            EXPECT_EQ(static_cast<int64_t>(pcm.size()), clip->samples()) << "the clip is not what RenderEffect gives";
            // Each render is compared sample by sample with all earlier ones, so two clips with
            // different names but the same sound still fail.
            for (const auto& other : rendered) EXPECT_NE(other, pcm) << clip->name() << " sounds like an earlier clip";
            rendered.push_back(std::move(pcm));
        }
    }
}

TEST_F(SoundTest, EightOverlappingHitsStayBelowFullScale) {
    // Worst case first: eight copies of the same take landing on the same sample.
    std::vector<std::vector<float>> takes;
    for (Kind k : {Kind::hit1, Kind::hit2})
        for (int t = 0; t < SoundBank::TakeCount(k); ++t) takes.push_back(SoundBank::RenderEffect(k, t));
    for (const auto& take : takes) {
        std::vector<float> mix;
        // With plain addition, eight copies at offset 0 peak at eight times one take, so a single
        // take may reach 0.125 at most.
        for (int i = 0; i < 8; ++i) engine::Synth::MixInto(mix, take, 0);
        EXPECT_LE(engine::Synth::Peak(mix), 1.0f);
    }
    // A volley as the game plays it: hit2 four times in ten, any take, a few milliseconds apart.
    engine::Pcg32 rng(99);
    for (int volley = 0; volley < 50; ++volley) {
        std::vector<float> mix;
        for (int i = 0; i < 8; ++i) {
            // The draw is uniform over the pooled takes of both hits, so the share of hit2 follows
            // from how many takes it has.
            const auto& take = takes[rng.Bounded(static_cast<uint32_t>(takes.size()))];
            // A hundredth of the sample rate is ten milliseconds of samples, and the eight hits
            // start anywhere within that window.
            engine::Synth::MixInto(mix, take, rng.Bounded(SoundBank::kEffectRate / 100));
        }
        ASSERT_LE(engine::Synth::Peak(mix), 1.0f) << "volley " << volley;
    }
    // Nothing else in the bank is louder than it needs to be for the music and a volley to share the mix.
    for (Kind k : kAllKinds) EXPECT_LE(engine::Synth::Peak(SoundBank::RenderEffect(k)), 0.5f) << SoundManager::TypeName(k);
}

TEST_F(SoundTest, MusicLoopsAreSeamlessAndTheBossLoopIsFaster) {
    struct Case {
        const char* name;
        std::vector<float> pcm;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {{"field", SoundBank::RenderFieldMusic(), 16, 32}, {"boss", SoundBank::RenderBossMusic(), 6, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One float counts as one moment of sound here, so the buffer's size divided by the rate
        // is the loop's length in seconds.
        const float seconds = static_cast<float>(c.pcm.size()) / SoundBank::kMusicRate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        const float peak = engine::Synth::Peak(c.pcm);
        // The lower bound catches a loop that renders as silence, which would pass the seam check
        // below without trouble.
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 0.35f);
        // The jump from the last sample back to the first is no larger than the loop's own steps.
        float largestStep = 0;
        // The biggest step between neighbouring samples is the yardstick for the seam, so the
        // limit adapts to how lively the loop itself is.
        for (size_t i = 1; i < c.pcm.size(); ++i) largestStep = std::max(largestStep, std::fabs(c.pcm[i] - c.pcm[i - 1]));
        EXPECT_LE(std::fabs(c.pcm.front() - c.pcm.back()), largestStep);
    }
    // Tempo is not measured: the boss loop counts as faster because it has fewer samples at the
    // same rate, and so comes round sooner.
    EXPECT_LT(cases[1].pcm.size(), cases[0].pcm.size());
}

TEST_F(SoundTest, BossMusicPlaysOverTheFieldMusicWhichNeverStops) {
    for (Audio::Backend backend : {Audio::Backend::Mixer, Audio::Backend::Silent}) {
        SCOPED_TRACE(backend == Audio::Backend::Mixer ? "mixer" : "silent");
        // The previous pass leaves its audio subsystem and manager behind, so both are torn down
        // before the next backend starts. Otherwise the second pass would not begin from silence.
        engine::App::Shutdown();
        ResetSingletons();
        Audio* audio = StartAudio(backend);
        SoundManager* sm = Manager();
        RunFrames(2);
        EXPECT_EQ(audio->PlayingCount(), 0) << "nothing plays before the game asks";

        sm->PlayBGSND();
        auto field = VoicesOf(audio, sm->BGPlayer1);
        ASSERT_EQ(field.size(), 1u);
        EXPECT_EQ(field[0].clip, "BGSND_Normal");
        EXPECT_TRUE(field[0].loop);
        // The volume before any boss music is the reference for the rest of the pass: lower but
        // above zero while the boss plays, and exactly this value afterwards.
        const float fullVolume = field[0].volume;

        // The second call comes while the boss music is already playing and must not stack another
        // voice, which the size check below would show.
        sm->PlayBGSND_Boss();
        sm->PlayBGSND_Boss();
        RunFor(1);
        auto boss = VoicesOf(audio, sm->BGPlayer2);
        ASSERT_EQ(boss.size(), 1u);
        EXPECT_EQ(boss[0].clip, "BGSND_Boss");
        EXPECT_TRUE(boss[0].loop);
        field = VoicesOf(audio, sm->BGPlayer1);
        ASSERT_EQ(field.size(), 1u);
        EXPECT_LT(field[0].volume, fullVolume) << "the field music steps back under the boss music";
        EXPECT_GT(field[0].volume, 0.0f);

        sm->StopBGSND_Boss();
        RunFrames(1);
        EXPECT_TRUE(VoicesOf(audio, sm->BGPlayer2).empty());
        field = VoicesOf(audio, sm->BGPlayer1);
        ASSERT_EQ(field.size(), 1u);
        EXPECT_EQ(field[0].volume, fullVolume);

        sm->PlayBGSND();  // the game is made ready again after a cloud load
        // The field music is still looping, so asking for it again must leave one voice and not
        // two.
        EXPECT_EQ(VoicesOf(audio, sm->BGPlayer1).size(), 1u);
        sm->StopBGSND_Boss();  // a boss failure with no boss music playing
        // Stopping boss music that isn't playing must not raise the field music beyond its full
        // volume, as undoing the reduction a second time would.
        EXPECT_EQ(VoicesOf(audio, sm->BGPlayer1)[0].volume, fullVolume);
    }
}

TEST_F(SoundTest, PlayerSndOverlapsOneShotsOnTheEffectPlayer) {
    Audio* audio = StartAudio(Audio::Backend::Silent);
    SoundManager* sm = Manager();
    for (Kind k : kAllKinds) sm->PlayerSND(k);
    // A second hit1 while the first is still a voice proves that one-shots overlap instead of
    // cutting each other off: nine kinds and this one make ten voices.
    sm->PlayerSND(Kind::hit1);
    const auto voices = VoicesOf(audio, sm->EffectPlayer);
    ASSERT_EQ(voices.size(), std::size(kAllKinds) + 1);
    for (const VoiceInfo& v : voices) EXPECT_TRUE(v.oneShot) << v.clip;
    for (Kind k : kAllKinds) {
        const std::string name = SoundManager::TypeName(k);
        // Finding the name at position 0 is a starts-with test. It accepts any take of the kind,
        // because a clip's name may go on after the kind's name.
        EXPECT_TRUE(std::any_of(voices.begin(), voices.end(), [&](const VoiceInfo& v) { return v.clip.rfind(name, 0) == 0; }))
            << name << " did not sound";
    }
}

TEST_F(SoundTest, HitsComeInSeveralTakesWithoutMovingTheGameRandomSequence) {
    StartAudio(Audio::Backend::Silent);
    SoundManager* sm = Manager();
    engine::Random::InitState(5);
    // These are the three numbers seed 5 gives when no sound is played. The same seed is then used
    // again with twenty hits before each draw, so a take chosen with engine::Random would shift
    // the sequence and the comparison would fail.
    const int expected[3] = {engine::Random::Range(0, 1000), engine::Random::Range(0, 1000), engine::Random::Range(0, 1000)};
    engine::Random::InitState(5);
    std::set<std::string> takes;
    int got[3];
    for (int i = 0; i < 3; ++i) {
        for (int n = 0; n < 20; ++n) sm->PlayerSND(Kind::hit1);
        got[i] = engine::Random::Range(0, 1000);
    }
    EXPECT_EQ(std::vector<int>(got, got + 3), std::vector<int>(expected, expected + 3));
    // The sixty hits are judged by the clip names of the voices, and at least three different
    // names must turn up.
    for (const VoiceInfo& v : engine::Audio::Current()->Voices()) takes.insert(v.clip);
    EXPECT_GE(takes.size(), 3u) << "a volley of hits should not repeat one sample";
}

TEST_F(SoundTest, WeaponSoundSlotsAdmitThreeShurikensAtATime) {
    SoundManager* sm = Manager();
    struct Step {
        char op;  // '+' WeaponSoundAdd, '-' WeaponSoundRemove
        // Only a '+' step compares this value; for a '-' step it is a placeholder, because
        // WeaponSoundRemove is checked through the count alone.
        bool granted;
        int count;
    };
    // The first step removes from an empty count, which must stay at 0 instead of going negative.
    // The fourth add in a row is refused and leaves the count at 3, and one removal then makes
    // room for exactly one more.
    const Step steps[] = {{'-', false, 0}, {'+', true, 1}, {'+', true, 2}, {'+', true, 3}, {'+', false, 3},
                          {'-', false, 2}, {'+', true, 3}, {'+', false, 3}, {'-', false, 2}, {'-', false, 1},
                          {'-', false, 0}, {'-', false, 0}};
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(i++));
        if (s.op == '+')
            EXPECT_EQ(sm->WeaponSoundAdd(), s.granted);
        else
            sm->WeaponSoundRemove();
        EXPECT_EQ(sm->WeaponSoundCount, s.count);
    }
}

TEST_F(SoundTest, AudioStateOffSilencesMusicAndEffectsThroughTheMasterVolume) {
    Audio* audio = StartAudio(Audio::Backend::Mixer);
    // Asking for the mixer doesn't guarantee it, so the backend in use is checked. The rest of the
    // test reads SDL_mixer channels directly and would say nothing about a silent backend.
    if (audio->backend() != Audio::Backend::Mixer) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";
    std::string dir = (std::filesystem::temp_directory_path() / "sr-pres-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so from here on dir holds the real
    // folder name.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir + "/prefs.db"));
    GameConfig::ResetInstanceForTests();

    SoundManager* sm = Manager();
    sm->PlayBGSND();
    sm->PlayBGSND_Boss();
    // Starting and ending with 0 tests the change in both directions, while the same two music
    // loops keep running.
    for (int state : {0, 1, 0}) {
        SCOPED_TRACE("audio state " + std::to_string(state));
        GameConfig::instance()->SetAudioState(state);
        // The state goes the way it does over a restart: saved first, then read back by
        // LoadGameInfo, which turns it into the listener's volume.
        GameConfig::instance()->LoadGameInfo();
        sm->PlayerSND(Kind::hit2);
        sm->PlayerSND(Kind::bossWin);
        RunFrames(1);
        int sounding = 0;
        for (int ch = 0; ch < Audio::kChannels; ++ch) {
            if (!Mix_Playing(ch)) continue;
            ++sounding;
            // A volume of -1 makes Mix_Volume report the channel's value without changing it.
            if (state == 0)
                EXPECT_EQ(Mix_Volume(ch, -1), 0) << "channel " << ch;
            else
                EXPECT_GT(Mix_Volume(ch, -1), 0) << "channel " << ch;
        }
        // Two music loops and the two effects just played make four. Muted sounds must still
        // occupy their channels, and this also keeps the loop above from passing with nothing to
        // check.
        EXPECT_GE(sounding, 4);
    }
    // The store is closed before its folder is deleted, and the singleton is dropped so that its
    // values don't carry over into a later test.
    engine::PlayerPrefs::Close();
    GameConfig::ResetInstanceForTests();
    std::filesystem::remove_all(dir);
}

TEST_F(SoundTest, MisconfiguredKindsAreLoggedOnceAndNothingPlays) {
    Audio* audio = StartAudio(Audio::Backend::Silent);
    LogCapture log;
    engine::GameObject* go = nullptr;
    {
        // The list is filled in after AddComponent, so the manager must not set itself up until
        // the scope closes. The configuration errors are therefore looked for after this block.
        engine::World::BuildScope scope;
        go = engine::GameObject::Create("SoundManager");
        auto* sm = go->AddComponent<SoundManager>();
        const SoundBank& bank = SoundBank::Get();
        // Kind gameStart appears twice and hit2 has no clip, so of three entries only one is
        // usable, which is the size expected of soundListDic below.
        sm->soundList = {bank.soundList[0], bank.soundList[0], SoundManager::SoundInfo{Kind::hit2, nullptr, {}}};
    }
    SoundManager* sm = SoundManager::instance();
    ASSERT_EQ(sm->gameObject(), go);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "gameStart twice"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "hit2 has no clip"));
    EXPECT_EQ(sm->soundListDic.size(), 1u);

    // The two configuration errors are dropped here so that the count further down covers playing
    // alone: two calls for hit2 give one line, and the missing music gives the other.
    engine::Log::ClearCapture();
    ExpectErrorLine("no clip for sound kind 7 (hit2)");
    sm->PlayerSND(Kind::hit2);
    sm->PlayerSND(Kind::hit2);
    ExpectErrorLine("BGSND_Normal has no clip");
    sm->PlayBGSND();
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 2) << "one line for hit2, one for the missing music";
    EXPECT_EQ(audio->PlayingCount(), 0);
    // The scene gave no players: the manager made its own, and they stay quiet until asked.
    ASSERT_TRUE(sm->EffectPlayer);
    EXPECT_FALSE(sm->EffectPlayer->playOnAwake);
    // A kind that was configured properly still plays, so the bad entries haven't disabled the
    // manager.
    sm->PlayerSND(Kind::gameStart);
    EXPECT_EQ(audio->PlayingCount(), 1);
}

}  // namespace
