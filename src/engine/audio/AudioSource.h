// A component that plays clips through the audio subsystem: one played clip (looping or not) and
// any number of overlapping one-shots. Disabling or deactivating it stops everything it plays.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

namespace engine {

class AudioSource final : public Component {
public:
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    // 0..1; applied to what is already playing from the next frame.
    float volume = 1;
    bool mute = false;
    // Volume group (AudioListener::SetGroupVolume): 0 effects, 1 music.
    int group = 0;
    // Plays clip in the first Update after each enable.
    bool playOnAwake = true;

    // (Re)starts clip from the beginning; one-shots already sounding go on.
    void Play();
    // Plays c once on top of whatever plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale = 1);
    // Ends the played clip and every one-shot of this source.
    void Stop();
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool playPending = false;
};

}  // namespace engine
