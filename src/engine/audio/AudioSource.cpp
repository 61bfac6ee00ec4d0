/*
 * Turns a component's settings and lifecycle into voices of the current audio subsystem, which
 * tracks them by this object's address. Enabling only marks a pending start, which the next Update
 * carries out; disabling or destroying the source ends its voices.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Audio* AudioOrNote() {
    Audio* a = Audio::Current();
    static bool noted = false;
    if (!a && !noted) {
        noted = true;
        Log::Debug("AudioSource: no audio subsystem, nothing is played");
    }
    return a;
}
}  // namespace

AudioSource::~AudioSource() {
    if (Audio* a = Audio::Current()) a->StopVoices(this);
}

void AudioSource::Play() {
    // Cancels a pending automatic start, which would otherwise restart the clip in the next
    // Update.
    playPending = false;
    if (!clip) {
        Log::Warning("AudioSource on '" + name() + "': Play with no clip");
        return;
    }
    if (!isActiveAndEnabled()) return;
    Audio* a = AudioOrNote();
    if (!a) return;
    a->StopVoices(this, false);
    // The scale is 1 because the subsystem reads this source's volume itself, each time it
    // refreshes levels.
    a->PlayVoice(this, clip, 1, loop, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
    if (!c) {
        Log::Warning("AudioSource on '" + name() + "': PlayOneShot with no clip");
        return;
    }
    if (!isActiveAndEnabled()) return;
    if (Audio* a = AudioOrNote()) a->PlayVoice(this, std::move(c), volumeScale, false, true);
}

void AudioSource::Stop() {
    playPending = false;
    if (Audio* a = Audio::Current()) a->StopVoices(this);
}

bool AudioSource::isPlaying() const {
    Audio* a = Audio::Current();
    return a && a->HasVoice(this);
}

void AudioSource::OnEnable() { playPending = playOnAwake; }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    // Deferred to the first Update so that a builder can set the clip after AddComponent.
    if (playPending && playOnAwake && clip) Play();
    // Cleared even when no clip was set, so one assigned later waits for an explicit Play or
    // another enable.
    playPending = false;
}

}  // namespace engine
