// Where the audio subsystem's voices sound: SDL_mixer's channels (AudioMixer.cpp) or a silent
// output (AudioSilent.cpp) that times each sound by its length. A platform with another sound
// system brings one more file. Channels are numbered 0 to Audio::kChannels - 1; levels run 0..1.
#pragma once

#include <memory>

namespace engine {

class AudioClip;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // True when sounds are really heard.
    virtual bool audible() const = 0;
    // A channel free to start a voice on, or -1 when every one sounds.
    virtual int FreeChannel() const = 0;
    // Starts the clip on the channel at the level; false (logged) when it cannot play.
    virtual bool Play(int channel, const AudioClip& clip, bool loop, float level) = 0;
    virtual void SetLevel(int channel, float level) = 0;
    virtual void Stop(int channel) = 0;
    // True while the channel's voice sounds; elapsed is the frame time since the last question.
    virtual bool Sounding(int channel, float elapsed) = 0;
    // Pauses or resumes every channel.
    virtual void Pause(bool paused) = 0;
};

// SDL_mixer at 44.1 kHz, stereo, 16-bit; none (logged) when no device or mixer opens.
std::unique_ptr<AudioOutput> OpenMixerOutput(int frequency, int channels);
// Tracks what would sound, ending each sound after its length of frame time.
std::unique_ptr<AudioOutput> MakeSilentOutput(int channels);

}  // namespace engine
