// The game's music and sound effects, synthesised by our own code: a calm pentatonic loop for the
// field, a faster minor loop for boss fights (written to sit over the field loop, whose notes it
// shares), and the nine effect sounds. Rendering is deterministic; the clips are rendered once, on
// first use, and kept for the process.
//
// Loudness budget: hits are the sounds that pile up (a volley can land eight at once), so every
// take of a hit peaks at 0.12 and eight of them summed sample by sample stay below full scale. The
// rest peak between 0.2 and 0.45, the music at 0.24.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "presentation/SoundManager.h"

class SoundBank {
public:
    using EffectSoundType = SoundManager::EffectSoundType;

    static constexpr int kEffectRate = 44100;
    // Music holds nothing above a few kHz; half the rate halves the start-up rendering.
    static constexpr int kMusicRate = 22050;

    // How many takes a kind has (the hits come at a few pitches, everything else once).
    static int TakeCount(EffectSoundType type);
    // Mono samples of one take of an effect at kEffectRate; take 0 when take is out of range.
    static std::vector<float> RenderEffect(EffectSoundType type, int take = 0);
    // One seamless pass of the field music at kMusicRate (its tails wrap into its start).
    static std::vector<float> RenderFieldMusic();
    // One seamless pass of the boss music at kMusicRate.
    static std::vector<float> RenderBossMusic();

    // Every clip, rendered on the first call.
    static const SoundBank& Get();
    // Starts the first Get on a worker, so the rendering overlaps the rest of the start-up; a Get
    // on another thread meanwhile waits for it. The process keeps the worker until exit.
    static void Prefetch();
    // Renders every clip now (Get keeps one bank for the process; this is for measuring).
    SoundBank();

    std::shared_ptr<const engine::AudioClip> fieldMusic;
    std::shared_ptr<const engine::AudioClip> bossMusic;
    // One entry per kind, in kind order, with the extra takes as variants.
    std::vector<SoundManager::SoundInfo> soundList;
    // Wall time the first Get spent rendering and packing every clip.
    double renderMilliseconds = 0;
};
