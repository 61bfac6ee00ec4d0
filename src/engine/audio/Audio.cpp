/*
 * Keeps a record for each sounding voice and ties it to a channel of the output. PlayVoice claims
 * a channel and adds the record; Step passes on the app's pause, drops ended voices and then
 * pushes changed levels. A level is source volume, voice scale, group volume and master volume
 * multiplied together. The listener's setters reach live voices through the static current
 * pointer, which Shutdown clears.
 */
#include "engine/audio/Audio.h"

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
    if (preferred == Backend::Silent || (forced && std::strcmp(forced, "silent") == 0))
        Log::Info("Audio: silent backend");
    else
        output = OpenMixerOutput(kFrequency, kChannels);
    // Counts mixer openings alone, because clips compare this number to decide whether their
    // decoded chunk still fits.
    if (output) ++session;
    else output = MakeSilentOutput(kChannels);
}

Audio::~Audio() { Shutdown(); }

void Audio::Shutdown() {
    // Returns at once on a second call, and keeps a replaced instance from clearing the pointer to
    // its successor.
    if (current != this) return;
    // Voices go before the output: releasing a clip's last reference frees its chunk through
    // SDL_mixer, which resetting the output closes.
    voices.clear();
    output.reset();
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
    // Volume 0.5, scale 0.8 and group 0.5 give 0.2; the scale has no upper limit here, unlike the
    // source volume.
    return s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * v.scale * AudioListener::groupVolume(s->group);
}

void Audio::ApplyVolume(Voice& v) {
    if (!output) return;
    const float level = VolumeOf(v) * AudioListener::volume();
    // appliedLevel starts at -1, which no computed level equals, so a fresh record would always be
    // sent.
    if (level == v.appliedLevel) return;
    output->SetLevel(v.channel, level);
    v.appliedLevel = level;
}

void Audio::StopVoice(const Voice& v) {
    if (output) output->Stop(v.channel);
}

uint64_t Audio::PlayVoice(const AudioSource* source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool loop,
                          bool oneShot) {
    if (!clip) return 0;
    // Zero elapsed time clears ended voices without ageing the others, so that the count below is
    // current.
    Reap(0);
    if (!output) return 0;  // shut down
    if (static_cast<int>(voices.size()) >= kChannels || output->FreeChannel() < 0) {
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
    const int ch = output->FreeChannel();
    // A result of 0 means failure, which is why ids start at 1.
    if (ch < 0) return 0;
    v.channel = ch;
    // A mixer channel can fall silent after the Reap above, leaving its old record; two records on
    // one channel would let stopping one cut off the other.
    voices.erase(std::remove_if(voices.begin(), voices.end(), [ch](const Voice& o) { return o.channel == ch; }), voices.end());
    v.appliedLevel = VolumeOf(v) * AudioListener::volume();
    if (!output->Play(ch, *clip, loop, v.appliedLevel)) return 0;
    // Moved last, since Play and the warning above still read the clip.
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
        // A set pointer with an empty handle means the source was destroyed; voices started
        // without a source have neither and skip this.
        if (v.source && !v.sourceHandle) {
            StopVoice(v);  // the source is gone without stopping (it never ran OnDisable)
            return true;
        }
        // The silent output counts elapsed down: a 0.05 s clip at 0.016 s a frame ends on the
        // fourth call.
        return !output->Sounding(v.channel, elapsed);
    };
    voices.erase(std::remove_if(voices.begin(), voices.end(), done), voices.end());
}

void Audio::Step(float) {
    const bool appPaused = App::IsApplicationPaused();
    if (appPaused != paused) {
        paused = appPaused;
        if (output) output->Pause(paused);
    }
    // Unscaled time keeps silent playback at real speed when game time is scaled; zero while
    // paused freezes it.
    Reap(paused ? 0.0f : Time::unscaledDeltaTime());
    RefreshVolumes();
}

void Audio::RefreshVolumes() {
    for (Voice& v : voices) ApplyVolume(v);
}

void AudioListener::SetVolume(float v) {
    // Tested before the clamp, because std::clamp would let a NaN through into every level.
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

// An unknown group plays at full group volume, so a wrong index does not mute a source.
float AudioListener::groupVolume(int group) { return group >= 0 && group < kGroups ? groupVolumes[group] : 1.0f; }

}  // namespace engine
