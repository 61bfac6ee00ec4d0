// PCM synthesis for the game's sounds: tones with an ADSR envelope, noise bursts, chimes, a small
// sequencer for music loops, and the normaliser and limiter that keep mixes clear of clipping.
// Every function returns mono float samples in [-1, 1] at `rate` (44.1 kHz unless told).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw };

// Seconds for attack, decay and release; sustain is a level 0..1 held until the note is released.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.1f;
};

// One note of a sequence: start and length in beats, pitch in Hz, loudness 0..1.
struct Note {
    float beat = 0;
    float beats = 1;
    float frequency = 440;
    float velocity = 1;
};

struct Instrument {
    Waveform wave = Waveform::Sine;
    Envelope envelope;
    float amplitude = 0.3f;
    bool chime = false;  // a bell (Chime) instead of a plain tone; the envelope is then unused
};

class Synth {
public:
    static constexpr int kRate = 44100;

    // Frequency of a MIDI note number (69 is A4 = 440 Hz).
    static float MidiToHz(float midiNote);
    // A tone held for `duration` seconds, then released: duration + release seconds long.
    static std::vector<float> Tone(Waveform wave, float hz, float duration, const Envelope& env, float amplitude = 0.5f,
                                   int rate = kRate);
    // As Tone with the pitch gliding from hzFrom to hzTo over the held part.
    static std::vector<float> Sweep(Waveform wave, float hzFrom, float hzTo, float duration, const Envelope& env,
                                    float amplitude = 0.5f, int rate = kRate);
    // White noise through a one-pole low-pass at cutoffHz, shaped by the envelope; the same seed gives the same burst.
    static std::vector<float> Noise(float duration, const Envelope& env, float amplitude, float cutoffHz, uint32_t seed,
                                    int rate = kRate);
    // A bell: inharmonic partials, each decaying on its own, over `duration` seconds.
    static std::vector<float> Chime(float hz, float duration, float amplitude = 0.5f, int rate = kRate);
    // Adds src × gain into dst from sample `offset`, growing dst as needed.
    static void MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain = 1);
    // Renders notes into a loop of lengthBeats at bpm; tails that pass the end come in again at the start.
    static std::vector<float> Sequence(const std::vector<Note>& notes, const Instrument& instrument, float bpm,
                                       float lengthBeats, int rate = kRate);
    // Largest absolute sample.
    static float Peak(const std::vector<float>& samples);
    // Scales the samples so that their peak is `peak` (silence stays silent).
    static void Normalize(std::vector<float>& samples, float peak);
    // Leaves samples below threshold alone and bends louder ones smoothly towards, never past, 1.
    static void SoftLimit(std::vector<float>& samples, float threshold = 0.8f);
};

}  // namespace engine
