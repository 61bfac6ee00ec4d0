// The mixer output: SDL's audio device through SDL_mixer, one mixer channel per voice.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A streamed clip on its channel: the channel plays a looping block of silence and this effect
// writes the clip over it, converted to the mixer's rate and channels as it goes (the channel's
// volume applies after it). Freed by the mixer when the channel stops.
struct Stream {
    std::shared_ptr<const std::vector<uint8_t>> wav;
    int64_t frames = 0;
    double step = 1;  // source frames per output frame
    double position = 0;
    bool loop = false;
    int outChannels = 2;

    int16_t Sample(int64_t i) const {
        const uint8_t* at = wav->data() + AudioClip::kWavHeaderBytes + static_cast<size_t>(i) * 2;
        return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
    }
};

void StreamInto(int, void* buffer, int bytes, void* state) {
    auto* s = static_cast<Stream*>(state);
    auto* out = static_cast<int16_t*>(buffer);
    const int count = bytes / static_cast<int>(sizeof(int16_t)) / s->outChannels;
    for (int i = 0; i < count; ++i) {
        int16_t v = 0;
        if (s->position < static_cast<double>(s->frames)) {
            const auto a = static_cast<int64_t>(s->position);
            const double t = s->position - static_cast<double>(a);
            const int64_t b = a + 1 < s->frames ? a + 1 : (s->loop ? 0 : a);
            v = static_cast<int16_t>(std::lround(s->Sample(a) * (1.0 - t) + s->Sample(b) * t));
            s->position += s->step;
            if (s->loop && s->position >= static_cast<double>(s->frames)) s->position -= static_cast<double>(s->frames);
        }
        for (int c = 0; c < s->outChannels; ++c) out[i * s->outChannels + c] = v;
    }
}

void StreamDone(int, void* state) { delete static_cast<Stream*>(state); }

class MixerOutput final : public AudioOutput {
public:
    explicit MixerOutput(int channelCount) : channels(channelCount) {
        int freq = 0, chans = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&freq, &format, &chans) == 0 || format != AUDIO_S16SYS || chans < 1) return;
        outRate = freq;
        outChannels = chans;
        silence.assign(static_cast<size_t>(4096 * chans), 0);
        silent = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence.data()), static_cast<Uint32>(silence.size() * sizeof(int16_t)));
    }
    ~MixerOutput() override {
        Mix_HaltChannel(-1);
        if (silent) Mix_FreeChunk(silent);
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
        if (silent && clip.streamed()) return PlayStreamed(channel, clip, loop, level);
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
    bool PlayStreamed(int channel, const AudioClip& clip, bool loop, float level) {
        SetLevel(channel, level);
        // Once through, the channel ends when the clip does.
        const int ms = loop ? -1 : static_cast<int>(std::ceil(static_cast<double>(clip.samples()) * 1000.0 / clip.frequency()));
        if (Mix_PlayChannelTimed(channel, silent, -1, ms) < 0) {
            Log::Warning("Audio: cannot play '" + clip.name() + "' (" + Mix_GetError() + ")");
            return false;
        }
        auto* s = new Stream{clip.wavBytes(), clip.samples(), static_cast<double>(clip.frequency()) / outRate, 0, loop, outChannels};
        if (Mix_RegisterEffect(channel, StreamInto, StreamDone, s) == 0) {
            delete s;
            Mix_HaltChannel(channel);
            Log::Warning("Audio: cannot play '" + clip.name() + "' (" + Mix_GetError() + ")");
            return false;
        }
        if (paused) Mix_Pause(channel);
        return true;
    }

    int channels;
    bool paused = false;
    int outRate = 44100;
    int outChannels = 2;
    std::vector<int16_t> silence;
    Mix_Chunk* silent = nullptr;  // what a streamed clip's channel plays under it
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
