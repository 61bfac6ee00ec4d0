// The audio subsystem: the voices that sound, their volumes and the app's pause, over an output
// (AudioOutput.h): SDL_mixer at 44.1 kHz, stereo, 16-bit with 32 channels, or the silent output
// (no device, SR_AUDIO=silent, or asked for) that keeps the same books of what plays, ending each
// sound after its length of frame time. Also the master volume.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"

namespace engine {

class AudioClip;
class AudioSource;

// What one sounding voice is, for tests and the debug overlay.
struct VoiceInfo {
    std::string clip;
    const AudioSource* source = nullptr;  // for comparison only: may be gone
    float volume = 0;                     // source volume × one-shot scale × mute, before the master volume
    bool loop = false;
    bool oneShot = false;
};

class Audio final : public Subsystem {
public:
    enum class Backend { Mixer, Silent };
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 32;

    // Opens the mixer unless preferred is Silent; a device that cannot open falls back to Silent with a log line.
    explicit Audio(Backend preferred = Backend::Mixer);
    ~Audio() override;
    const char* Name() const override { return "Audio"; }
    // Ends finished voices, applies volumes and follows the app's pause.
    void Step(float deltaTime) override;
    void Shutdown() override;

    // The live audio subsystem, or none.
    static Audio* Current() { return current; }
    static bool IsMixerOpen() { return current && current->output && current->output->audible(); }
    // Changes each time a mixer opens; clips decoded for an earlier opening decode again.
    static uint64_t MixerSession() { return session; }
    Backend backend() const { return output && output->audible() ? Backend::Mixer : Backend::Silent; }

    // Voices sounding now (one-shots and played clips).
    int PlayingCount() const;
    std::vector<VoiceInfo> Voices() const;

    // Starts a voice for a source (none: a voice of its own at volumeScale); 0 when nothing could play (logged).
    uint64_t PlayVoice(const AudioSource* source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool loop, bool oneShot);
    // Ends the source's voices; one-shots too unless told otherwise.
    void StopVoices(const AudioSource* source, bool oneShotsToo = true);
    bool HasVoice(const AudioSource* source) const;
    // Applies source and master volumes to what sounds now (Step does it every frame).
    void RefreshVolumes();

private:
    struct Voice {
        uint64_t id = 0;
        int channel = -1;                     // the output's channel
        const AudioSource* source = nullptr;  // compared, read only while sourceHandle is alive
        Handle<const AudioSource> sourceHandle;
        std::shared_ptr<const AudioClip> clip;  // keeps the chunk alive while it sounds
        float scale = 1;
        bool loop = false;
        bool oneShot = false;
        float appliedLevel = -1;
    };
    void Reap(float elapsed);
    float VolumeOf(const Voice& v) const;
    void ApplyVolume(Voice& v);
    void StopVoice(const Voice& v);

    std::unique_ptr<AudioOutput> output;
    std::vector<Voice> voices;
    bool paused = false;
    uint64_t nextVoiceId = 1;
    static inline Audio* current = nullptr;
    static inline uint64_t session = 0;
};

// The master volume every source plays under.
class AudioListener {
public:
    // Clamped to 0..1; a value that is not a number counts as 0 (logged).
    static void SetVolume(float v);
    static float volume() { return masterVolume; }
    // Volume of a group of sources (0 effects, 1 music), under the master volume; clamped to 0..1.
    static void SetGroupVolume(int group, float v);
    static float groupVolume(int group);
    static constexpr int kGroups = 2;

private:
    static inline float masterVolume = 1;
    static inline float groupVolumes[kGroups] = {1, 1};
};

}  // namespace engine
