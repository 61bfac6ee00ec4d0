#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Audio::Audio(Backend preferred) {
    if (current) Log::Warning("Audio: a second audio subsystem replaces the first");
    current = this;
    const char* forced = std::getenv("SR_AUDIO");
    if (preferred == Backend::Silent || (forced && std::strcmp(forced, "silent") == 0)) {
        Log::Info("Audio: silent backend");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "): sounds are tracked silently");
        return;
    }
    sdlAudioInit = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: cannot open the mixer (") + Mix_GetError() + "): sounds are tracked silently");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioInit = false;
        return;
    }
    // The default 8 channels would cut overlapping hits short.
    Mix_AllocateChannels(kChannels);
    mixerOpen = true;
    ++session;
}

Audio::~Audio() { Shutdown(); }

void Audio::Shutdown() {
    if (current != this) return;
    if (mixerOpen) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    voices.clear();
    mixerOpen = false;
    sdlAudioInit = false;
    current = nullptr;
}

int Audio::PlayingCount() const { return static_cast<int>(voices.size()); }

std::vector<VoiceInfo> Audio::Voices() const {
    std::vector<VoiceInfo> out;
    for (const Voice& v : voices) out.push_back({v.clip->name(), v.source, VolumeOf(v), v.loop, v.oneShot});
    return out;
}

float Audio::VolumeOf(const Voice& v) const {
    if (!v.source) return v.scale * AudioListener::groupVolume(0);
    const AudioSource* s = v.sourceHandle.get();
    if (!s) return 0;
    return s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * v.scale * AudioListener::groupVolume(s->group);
}

void Audio::ApplyVolume(Voice& v) {
    if (v.channel < 0) return;
    const int level = static_cast<int>(std::lround(VolumeOf(v) * AudioListener::volume() * MIX_MAX_VOLUME));
    if (level == v.appliedVolume) return;
    Mix_Volume(v.channel, level);
    v.appliedVolume = level;
}

void Audio::StopVoice(const Voice& v) {
    if (v.channel >= 0) Mix_HaltChannel(v.channel);
}

int Audio::FreeChannel() const {
    for (int ch = 0; ch < kChannels; ++ch) {
        // A channel whose voice finished but is not yet reaped counts as free.
        if (!Mix_Playing(ch)) return ch;
    }
    return -1;
}

uint64_t Audio::PlayVoice(const AudioSource* source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool loop,
                          bool oneShot) {
    if (!clip) return 0;
    Reap(0);
    if (static_cast<int>(voices.size()) >= kChannels || (mixerOpen && FreeChannel() < 0)) {
        // Every channel sounds: the oldest one-shot gives way, music never does.
        auto oldest = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return v.oneShot; });
        if (oldest == voices.end()) {
            Log::Warning("Audio: all " + std::to_string(kChannels) + " channels hold looping sounds, '" + clip->name() + "' is dropped");
            return 0;
        }
        StopVoice(*oldest);
        voices.erase(oldest);
    }
    Voice v;
    v.id = nextVoiceId++;
    v.source = source;
    v.sourceHandle = source;
    v.scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    v.loop = loop;
    v.oneShot = oneShot;
    v.remaining = clip->length();
    if (mixerOpen) {
        Mix_Chunk* chunk = clip->Chunk();
        if (!chunk) return 0;
        const int ch = FreeChannel();
        if (ch < 0) return 0;
        v.channel = ch;
        voices.erase(std::remove_if(voices.begin(), voices.end(), [ch](const Voice& o) { return o.channel == ch; }), voices.end());
        ApplyVolume(v);  // before it starts, so that a quiet sound never begins with a full-volume burst
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            Log::Warning("Audio: cannot play '" + clip->name() + "' (" + Mix_GetError() + ")");
            return 0;
        }
        if (paused) Mix_Pause(ch);
    }
    v.clip = std::move(clip);
    voices.push_back(std::move(v));
    return voices.back().id;
}

void Audio::StopVoices(const AudioSource* source, bool oneShotsToo) {
    auto doomed = [&](const Voice& v) { return v.source == source && (oneShotsToo || !v.oneShot); };
    for (const Voice& v : voices)
        if (doomed(v)) StopVoice(v);
    voices.erase(std::remove_if(voices.begin(), voices.end(), doomed), voices.end());
}

bool Audio::HasVoice(const AudioSource* source) const {
    return std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.source == source; });
}

void Audio::Reap(float elapsed) {
    auto done = [&](Voice& v) {
        if (v.source && !v.sourceHandle) {
            StopVoice(v);  // the source is gone without stopping (it never ran OnDisable)
            return true;
        }
        if (mixerOpen) return v.channel < 0 || !Mix_Playing(v.channel);
        if (v.loop) return false;
        v.remaining -= elapsed;
        return v.remaining <= 0;
    };
    voices.erase(std::remove_if(voices.begin(), voices.end(), done), voices.end());
}

void Audio::Step(float) {
    const bool appPaused = App::IsApplicationPaused();
    if (appPaused != paused) {
        paused = appPaused;
        if (mixerOpen) {
            if (paused) Mix_Pause(-1);
            else Mix_Resume(-1);
        }
    }
    Reap(paused ? 0.0f : Time::unscaledDeltaTime());
    RefreshVolumes();
}

void Audio::RefreshVolumes() {
    for (Voice& v : voices) ApplyVolume(v);
}

void AudioListener::SetVolume(float v) {
    if (!std::isfinite(v)) {
        Log::Error("AudioListener::SetVolume: volume is not a number, set to 0");
        v = 0;
    }
    masterVolume = std::clamp(v, 0.0f, 1.0f);
    if (Audio* a = Audio::Current()) a->RefreshVolumes();
}

void AudioListener::SetGroupVolume(int group, float v) {
    if (group < 0 || group >= kGroups) return;
    groupVolumes[group] = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    if (Audio* a = Audio::Current()) a->RefreshVolumes();
}

float AudioListener::groupVolume(int group) { return group >= 0 && group < kGroups ? groupVolumes[group] : 1.0f; }

}  // namespace engine
