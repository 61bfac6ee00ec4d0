// The mixer output: SDL's audio device through SDL_mixer, one mixer channel per voice.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

class MixerOutput final : public AudioOutput {
public:
    explicit MixerOutput(int channelCount) : channels(channelCount) {}
    ~MixerOutput() override {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool audible() const override { return true; }

    int FreeChannel() const override {
        for (int ch = 0; ch < channels; ++ch) {
            // A channel whose voice finished but is not yet reaped counts as free.
            if (!Mix_Playing(ch)) return ch;
        }
        return -1;
    }

    bool Play(int channel, const AudioClip& clip, bool loop, float level) override {
        Mix_Chunk* chunk = clip.Chunk();
        if (!chunk) return false;
        SetLevel(channel, level);  // before it starts, so that a quiet sound never begins with a full-volume burst
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            Log::Warning("Audio: cannot play '" + clip.name() + "' (" + Mix_GetError() + ")");
            return false;
        }
        if (paused) Mix_Pause(channel);
        return true;
    }

    void SetLevel(int channel, float level) override {
        Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
    }

    void Stop(int channel) override { Mix_HaltChannel(channel); }

    bool Sounding(int channel, float) override { return Mix_Playing(channel) != 0; }

    void Pause(bool on) override {
        paused = on;
        if (on) Mix_Pause(-1);
        else Mix_Resume(-1);
    }

private:
    int channels;
    bool paused = false;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenMixerOutput(int frequency, int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "): sounds are tracked silently");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: cannot open the mixer (") + Mix_GetError() + "): sounds are tracked silently");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The default 8 channels would cut overlapping hits short.
    Mix_AllocateChannels(channels);
    return std::make_unique<MixerOutput>(channels);
}

}  // namespace engine
