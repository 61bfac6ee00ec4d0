#include "presentation/SoundBank.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/audio/Synth.h"

using engine::Envelope;
using engine::Instrument;
using engine::Note;
using engine::Synth;
using engine::Waveform;

namespace {

constexpr float kHitPeak = 0.12f;
constexpr float kMusicPeak = 0.24f;

// Pitch of each hit take: close enough to read as the same sound, far enough apart that a volley
// does not sound like a machine gun.
constexpr std::array<float, 4> kHitPitch = {1.0f, 0.93f, 1.07f, 1.03f};

float Hz(float midi) { return Synth::MidiToHz(midi); }

size_t At(float seconds, int rate) { return static_cast<size_t>(std::lround(seconds * static_cast<float>(rate))); }

void Place(std::vector<float>& mix, const std::vector<float>& part, float seconds, float gain = 1,
           int rate = SoundBank::kEffectRate) {
    Synth::MixInto(mix, part, At(seconds, rate), gain);
}

// One-pole low-pass, in place: takes the fizz off square and saw voices.
void LowPass(std::vector<float>& samples, float cutoffHz, int rate) {
    const float alpha = 1.0f - std::exp(-6.2831853f * cutoffHz / static_cast<float>(rate));
    float y = 0;
    for (float& s : samples) {
        y += alpha * (s - y);
        s = y;
    }
}

// A struck bar: the partials of Synth::Chime, each turned by a phasor instead of a sine and an
// exponential per sample. Same sound at a small part of the cost; the loops ring a lot of bells.
std::vector<float> Bell(float hz, float duration, float amplitude, int rate = SoundBank::kEffectRate) {
    const size_t n = duration > 0 ? At(duration, rate) : 0;
    std::vector<float> out(n);
    if (!(hz > 0) || !std::isfinite(hz)) {
        engine::Log::Error("SoundBank: bell frequency must be above 0 Hz");
        return out;
    }
    struct Partial {
        double ratio, loudness, decay;
    };
    static constexpr Partial kPartials[] = {{1.0, 1.0, 3.0}, {2.76, 0.5, 6.0}, {5.40, 0.25, 11.0}, {8.93, 0.12, 18.0}};
    const double norm = 1.0 / (1.0 + 0.5 + 0.25 + 0.12);
    const double fadeIn = 0.002 * rate, fadeOut = 0.01 * rate;
    for (const Partial& p : kPartials) {
        if (hz * p.ratio >= rate * 0.5) continue;
        const double w = 6.283185307179586 * hz * p.ratio / rate;
        const std::complex<double> step = std::exp(std::complex<double>(-p.decay / rate, w));
        std::complex<double> phasor(1, 0);
        const double gain = p.loudness * norm * amplitude;
        for (size_t i = 0; i < n; ++i) {
            out[i] += static_cast<float>(gain * phasor.imag());
            phasor *= step;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const double in = std::min(1.0, static_cast<double>(i) / fadeIn);
        const double outFade = std::min(1.0, static_cast<double>(n - i) / fadeOut);
        out[i] = static_cast<float>(out[i] * in * outFade);
    }
    return out;
}

// A plucked note: quick attack, falls away while held.
Envelope Pluck(float decay, float sustain, float release) { return Envelope{0.003f, decay, sustain, release}; }

std::vector<float> Finish(std::vector<float> mix, float peak) {
    Synth::Normalize(mix, peak);
    return mix;
}

// Hits may only peak at kHitPeak, so their first spike is squashed before the final level is set:
// the same peak then carries more body and the hit still cuts through the music.
std::vector<float> FinishHit(std::vector<float> mix) {
    Synth::Normalize(mix, 1);
    Synth::SoftLimit(mix, 0.35f);
    return Finish(std::move(mix), kHitPeak);
}

std::vector<float> GameStart() {
    std::vector<float> mix;
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        Place(mix, Synth::Tone(Waveform::Triangle, Hz(notes[i]), last ? 0.06f : 0.04f, Pluck(0.06f, 0.3f, last ? 0.09f : 0.05f), 0.6f),
              0.045f * static_cast<float>(i));
    }
    Place(mix, Bell(Hz(96), 0.15f, 0.25f), 0.135f);
    return Finish(std::move(mix), 0.4f);
}

std::vector<float> ButtonClick() {
    std::vector<float> mix = Synth::Noise(0.004f, Envelope{0.0005f, 0.004f, 0, 0.01f}, 0.6f, 2500, 0xC11Cu);
    Place(mix, Synth::Tone(Waveform::Sine, 1400, 0.006f, Envelope{0.0005f, 0.01f, 0, 0.012f}, 0.5f), 0);
    return Finish(std::move(mix), 0.22f);
}

std::vector<float> GetGold() {
    // Square for the shine, a sine under it for the body, filtered so it rings rather than buzzes.
    std::vector<float> mix;
    Place(mix, Synth::Tone(Waveform::Square, Hz(83), 0.055f, Envelope{0.002f, 0.03f, 0.6f, 0.01f}, 0.25f), 0);
    Place(mix, Synth::Tone(Waveform::Sine, Hz(83), 0.055f, Envelope{0.002f, 0.03f, 0.6f, 0.01f}, 0.4f), 0);
    Place(mix, Synth::Tone(Waveform::Square, Hz(88), 0.11f, Envelope{0.002f, 0.1f, 0.35f, 0.08f}, 0.25f), 0.06f);
    Place(mix, Synth::Tone(Waveform::Sine, Hz(88), 0.11f, Envelope{0.002f, 0.1f, 0.35f, 0.08f}, 0.4f), 0.06f);
    LowPass(mix, 7000, SoundBank::kEffectRate);
    Place(mix, Bell(Hz(100), 0.12f, 0.2f), 0.06f);
    return Finish(std::move(mix), 0.32f);
}

std::vector<float> GetDia() {
    std::vector<float> mix = Bell(Hz(91), 0.26f, 0.5f);
    Place(mix, Bell(Hz(98), 0.2f, 0.4f), 0.04f);
    Place(mix, Bell(Hz(103), 0.16f, 0.3f), 0.09f);
    return Finish(std::move(mix), 0.32f);
}

std::vector<float> NewArrive() {
    std::vector<float> mix;
    Place(mix, Synth::Tone(Waveform::Triangle, Hz(79), 0.07f, Pluck(0.08f, 0.5f, 0.03f), 0.5f), 0);
    Place(mix, Synth::Tone(Waveform::Triangle, Hz(84), 0.12f, Pluck(0.1f, 0.4f, 0.07f), 0.5f), 0.09f);
    Place(mix, Bell(Hz(88), 0.19f, 0.3f), 0.09f);
    // A breath of air behind the notes: the ninja lands.
    Place(mix, Synth::Noise(0.08f, Envelope{0.03f, 0.04f, 0.3f, 0.04f}, 0.15f, 1800, 0xA441u), 0);
    return Finish(std::move(mix), 0.38f);
}

std::vector<float> Fusion() {
    std::vector<float> mix = Synth::Sweep(Waveform::Sine, 400, 1200, 0.22f, Envelope{0.01f, 0.05f, 0.6f, 0.05f}, 0.3f);
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        Place(mix, Bell(Hz(notes[i]), i == 3 ? 0.14f : 0.12f, 0.45f), 0.05f * static_cast<float>(i));
    return Finish(std::move(mix), 0.4f);
}

std::vector<float> Hit1(int take) {
    const float p = kHitPitch[static_cast<size_t>(take)];
    std::vector<float> mix = Synth::Noise(0.05f, Envelope{0.001f, 0.03f, 0.2f, 0.04f}, 0.8f, 3200 * p, 0x4171u + 7919u * take);
    Place(mix, Synth::Sweep(Waveform::Sine, 260 * p, 90 * p, 0.05f, Envelope{0.001f, 0.03f, 0.4f, 0.03f}, 0.7f), 0);
    return FinishHit(std::move(mix));
}

std::vector<float> Hit2(int take) {
    const float p = kHitPitch[static_cast<size_t>(take)];
    std::vector<float> mix = Synth::Noise(0.035f, Envelope{0.0005f, 0.02f, 0.15f, 0.03f}, 0.8f, 7000 * p, 0x4172u + 104729u * take);
    Place(mix, Synth::Tone(Waveform::Square, 880 * p, 0.012f, Envelope{0.0005f, 0.01f, 0.3f, 0.008f}, 0.25f), 0);
    Place(mix, Synth::Sweep(Waveform::Triangle, 520 * p, 180 * p, 0.04f, Envelope{0.001f, 0.03f, 0.3f, 0.02f}, 0.5f), 0);
    return FinishHit(std::move(mix));
}

std::vector<float> BossWin() {
    std::vector<float> mix;
    const float run[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i) {
        const float t = 0.12f * static_cast<float>(i);
        Place(mix, Synth::Tone(Waveform::Triangle, Hz(run[i]), 0.1f, Pluck(0.08f, 0.6f, 0.05f), 0.5f), t);
        Place(mix, Synth::Tone(Waveform::Square, Hz(run[i]), 0.1f, Pluck(0.08f, 0.4f, 0.05f), 0.12f), t);
    }
    const float chord[] = {72, 76, 79, 84};
    for (float n : chord) {
        Place(mix, Synth::Tone(Waveform::Triangle, Hz(n), 0.7f, Envelope{0.01f, 0.2f, 0.6f, 0.4f}, 0.35f), 0.5f);
        Place(mix, Synth::Tone(Waveform::Square, Hz(n), 0.7f, Envelope{0.01f, 0.2f, 0.4f, 0.4f}, 0.06f), 0.5f);
    }
    LowPass(mix, 6000, SoundBank::kEffectRate);
    Place(mix, Bell(Hz(96), 0.9f, 0.3f), 0.5f);
    Place(mix, Bell(Hz(91), 0.7f, 0.25f), 0.7f);
    return Finish(std::move(mix), 0.45f);
}

// ---- music ----

struct Bar {
    float bassRoot;              // MIDI note of the bass
    std::array<float, 3> chord;  // pad voicing
};

void AddNotes(std::vector<Note>& out, float barStart, std::initializer_list<std::array<float, 3>> notes) {
    for (const auto& n : notes) out.push_back(Note{barStart + n[0], n[1], Hz(n[2]), 1});
}

// Starts work on a worker thread; without one (the system refuses a thread) the work runs when
// its result is collected.
template <class T>
std::future<T> StartWork(std::function<T()> work) {
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(work));
    }
}

// What Synth::Sequence renders, with each distinct (pitch, length) voice rendered once and mixed in
// wherever it recurs: a loop repeats its notes so often that this is most of the start-up time saved.
// The distinct voices render side by side on a few workers (rendering is most of a layer); they are
// mixed in note order afterwards, so the layer comes out the same as rendered one by one.
std::vector<float> Layer(const std::vector<Note>& notes, const Instrument& inst, float bpm, float beats) {
    const int rate = SoundBank::kMusicRate;
    const float secondsPerBeat = 60 / bpm;
    const float loopSeconds = beats * secondsPerBeat;
    std::vector<float> loop(At(loopSeconds, rate));
    if (loop.empty()) return loop;
    std::map<std::pair<float, float>, size_t> voiceOf;
    std::vector<std::pair<float, float>> voiceKeys;  // (frequency, held seconds), first appearance order
    std::vector<size_t> noteVoice;
    for (const Note& note : notes) {
        const float held = std::max(0.0f, note.beats) * secondsPerBeat;
        auto [it, fresh] = voiceOf.try_emplace({note.frequency, held}, voiceKeys.size());
        if (fresh) voiceKeys.push_back(it->first);
        noteVoice.push_back(it->second);
    }
    std::vector<std::vector<float>> voices(voiceKeys.size());
    std::atomic<size_t> nextVoice{0};
    const auto renderVoices = [&] {
        for (size_t k; (k = nextVoice++) < voiceKeys.size();) {
            const auto [frequency, held] = voiceKeys[k];
            voices[k] = inst.chime ? Bell(frequency, held + inst.envelope.release, inst.amplitude, rate)
                                   : Synth::Tone(inst.wave, frequency, held, inst.envelope, inst.amplitude, rate);
        }
    };
    constexpr size_t kVoiceHelpers = 3;
    std::vector<std::future<void>> helpers;
    for (size_t h = 0; h < kVoiceHelpers && h + 1 < voiceKeys.size(); ++h)
        helpers.push_back(StartWork<void>(renderVoices));
    renderVoices();  // a helper without a thread then finds no voice left
    for (std::future<void>& helper : helpers) helper.get();
    for (size_t i = 0; i < notes.size(); ++i) {
        const Note& note = notes[i];
        const std::vector<float>& voice = voices[noteVoice[i]];
        const size_t start = At(std::fmod(std::max(0.0f, note.beat) * secondsPerBeat, loopSeconds), rate);
        const float gain = std::clamp(note.velocity, 0.0f, 1.0f);
        size_t pos = start % loop.size();
        for (float v : voice) {
            loop[pos] += v * gain;
            if (++pos == loop.size()) pos = 0;
        }
    }
    return loop;
}

// Starts rendering one layer of a loop on a worker: the layers share nothing, so a loop takes as
// long as its longest layer instead of the sum, and the game scene, which waits for the bank,
// starts sooner. They are still mixed one after the other in a fixed order, so the loop comes out
// the same to the last bit.
std::future<std::vector<float>> StartLayer(std::function<std::vector<float>()> render) {
    return StartWork<std::vector<float>>(std::move(render));
}

void MixLayer(std::vector<float>& mix, const std::vector<float>& layer, float gain) {
    Synth::MixInto(mix, layer, 0, gain);
}

}  // namespace

std::vector<float> SoundBank::RenderFieldMusic() {
    // C major pentatonic over I-vi-IV-V and I-iii-IV-V; the melody keeps off F and B so that it
    // never rubs against the chords.
    constexpr float bpm = 76, beats = 32;
    const Bar bars[8] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {59, 62, 67}},
                         {48, {60, 64, 67}}, {40, {59, 64, 67}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}};
    std::vector<Note> bass, pad, melody, bells;
    for (int b = 0; b < 8; ++b) {
        const float start = 4.0f * static_cast<float>(b);
        bass.push_back(Note{start, 2, Hz(bars[b].bassRoot), 1});
        bass.push_back(Note{start + 2, 2, Hz(bars[b].bassRoot + 7), 0.8f});
        for (float n : bars[b].chord) pad.push_back(Note{start, 4, Hz(n), 1});
    }
    AddNotes(melody, 0, {{0, 1, 76}, {1, 0.5f, 79}, {1.5f, 0.5f, 81}, {2, 1.5f, 79}});
    AddNotes(melody, 4, {{0, 1, 76}, {1, 0.5f, 72}, {1.5f, 0.5f, 74}, {2, 2, 76}});
    AddNotes(melody, 8, {{0, 1, 81}, {1, 0.5f, 79}, {1.5f, 0.5f, 81}, {2, 1, 84}, {3, 1, 81}});
    AddNotes(melody, 12, {{0, 1.5f, 79}, {1.5f, 0.5f, 76}, {2, 2, 74}});
    AddNotes(melody, 16, {{0, 0.5f, 76}, {0.5f, 0.5f, 79}, {1, 1, 84}, {2, 0.5f, 81}, {2.5f, 0.5f, 79}, {3, 1, 76}});
    AddNotes(melody, 20, {{0, 1, 79}, {1, 1, 76}, {2, 1, 74}, {3, 1, 76}});
    AddNotes(melody, 24, {{0, 1, 72}, {1, 0.5f, 74}, {1.5f, 0.5f, 76}, {2, 1.5f, 81}, {3.5f, 0.5f, 79}});
    AddNotes(melody, 28, {{0, 1.5f, 74}, {1.5f, 0.5f, 76}, {2, 2, 79}});
    AddNotes(bells, 0, {{0, 3, 91}, {8, 3, 93}, {16, 3, 88}, {24, 3, 91}});

    auto bassBus = StartLayer([&] {
        return Layer(bass, Instrument{Waveform::Triangle, Envelope{0.02f, 0.4f, 0.45f, 0.35f}, 0.5f, false}, bpm, beats);
    });
    auto padBus = StartLayer([&] {
        // Triangle through a low-pass is as soft as a sine pad and half the work to render.
        std::vector<float> bus = Layer(pad, Instrument{Waveform::Triangle, Envelope{0.6f, 0.5f, 0.7f, 1.0f}, 0.15f, false}, bpm, beats);
        LowPass(bus, 1000, kMusicRate);
        return bus;
    });
    auto melodyBus = StartLayer([&] {
        return Layer(melody, Instrument{Waveform::Triangle, Envelope{0.004f, 0.35f, 0.15f, 0.3f}, 0.4f, false}, bpm, beats);
    });
    const std::vector<float> bellBus = Layer(bells, Instrument{Waveform::Sine, Envelope{0, 0, 0, 0}, 0.12f, true}, bpm, beats);

    std::vector<float> mix(At(beats * 60 / bpm, kMusicRate));
    MixLayer(mix, bassBus.get(), 0.8f);
    MixLayer(mix, padBus.get(), 1);
    MixLayer(mix, melodyBus.get(), 1);
    MixLayer(mix, bellBus, 1);
    Synth::Normalize(mix, kMusicPeak);
    return mix;
}

std::vector<float> SoundBank::RenderBossMusic() {
    // A minor, Am-F-G-E5 twice: the open fifth on E keeps G and G# out, so the loop sits over the
    // field music (which keeps playing under it) without clashing.
    constexpr float bpm = 138, beats = 32;
    const Bar bars[8] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {52, 59, 64}},
                         {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {52, 59, 64}}};
    std::vector<Note> bass, pad, lead;
    for (int b = 0; b < 8; ++b) {
        const float start = 4.0f * static_cast<float>(b);
        for (int e = 0; e < 8; ++e) {
            const float octave = (e == 3 || e == 7) ? 12.0f : 0.0f;
            bass.push_back(Note{start + 0.5f * static_cast<float>(e), 0.4f, Hz(bars[b].bassRoot + octave), e % 2 ? 0.75f : 1});
        }
        for (float n : bars[b].chord) pad.push_back(Note{start, 4, Hz(n), 1});
    }
    const auto riff = [&](float start, bool ending) {
        AddNotes(lead, start, {{0, 0.5f, 69}, {0.5f, 0.5f, 72}, {1, 0.5f, 76}, {1.5f, 0.5f, 81}, {2, 0.5f, 79}, {2.5f, 0.5f, 76},
                               {3, 0.5f, 74}, {3.5f, 0.5f, 76}});
        AddNotes(lead, start + 4, {{0, 0.5f, 72}, {0.5f, 0.5f, 69}, {1, 0.5f, 72}, {1.5f, 0.5f, 77}, {2, 1, 76}, {3, 1, 72}});
        AddNotes(lead, start + 8, {{0, 0.5f, 71}, {0.5f, 0.5f, 74}, {1, 0.5f, 79}, {1.5f, 0.5f, 74}, {2, 0.5f, 71}, {2.5f, 0.5f, 74},
                                   {3, 1, 79}});
        if (ending)
            AddNotes(lead, start + 12, {{0, 0.5f, 76}, {0.5f, 0.5f, 71}, {1, 0.5f, 76}, {1.5f, 0.5f, 79}, {2, 2, 81}});
        else
            AddNotes(lead, start + 12, {{0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 71}, {3, 1, 64}});
    };
    riff(0, false);
    riff(16, true);

    const size_t length = At(beats * 60 / bpm, kMusicRate);
    auto bassBus = StartLayer([&] {
        std::vector<float> bus = Layer(bass, Instrument{Waveform::Saw, Pluck(0.12f, 0.35f, 0.05f), 0.5f, false}, bpm, beats);
        LowPass(bus, 900, kMusicRate);
        return bus;
    });
    auto leadBus = StartLayer([&] {
        std::vector<float> bus = Layer(lead, Instrument{Waveform::Square, Pluck(0.15f, 0.3f, 0.06f), 0.18f, false}, bpm, beats);
        LowPass(bus, 3500, kMusicRate);
        return bus;
    });
    auto padBus = StartLayer([&] {
        return Layer(pad, Instrument{Waveform::Sine, Envelope{0.05f, 0.3f, 0.6f, 0.3f}, 0.1f, false}, bpm, beats);
    });

    std::vector<float> drums(length);
    const float beatSeconds = 60 / bpm;
    const std::vector<float> kick = Synth::Sweep(Waveform::Sine, 140, 48, 0.1f, Envelope{0.001f, 0.08f, 0.5f, 0.05f}, 0.9f, kMusicRate);
    std::vector<float> snare = Synth::Noise(0.07f, Envelope{0.001f, 0.06f, 0.2f, 0.06f}, 0.5f, 5000, 0x5AA3u, kMusicRate);
    Synth::MixInto(snare, Synth::Tone(Waveform::Triangle, 190, 0.05f, Envelope{0.001f, 0.05f, 0.2f, 0.04f}, 0.4f, kMusicRate), 0);
    const std::vector<float> hat = Synth::Noise(0.02f, Envelope{0.0005f, 0.02f, 0, 0.02f}, 0.25f, 9000, 0x4A7u, kMusicRate);
    for (int beat = 0; beat < static_cast<int>(beats); ++beat) {
        const float t = beatSeconds * static_cast<float>(beat);
        Place(drums, kick, t, 1, kMusicRate);
        if (beat % 2 == 1) Place(drums, snare, t, 1, kMusicRate);
        Place(drums, hat, t + beatSeconds * 0.5f, 1, kMusicRate);
    }
    drums.resize(length);  // every hit dies within its beat: only rounding can reach past the end

    std::vector<float> mix(length);
    MixLayer(mix, drums, 0.8f);
    MixLayer(mix, bassBus.get(), 1);
    MixLayer(mix, padBus.get(), 1);
    MixLayer(mix, leadBus.get(), 1);
    Synth::Normalize(mix, kMusicPeak);
    return mix;
}

int SoundBank::TakeCount(EffectSoundType type) {
    return type == EffectSoundType::hit1 || type == EffectSoundType::hit2 ? static_cast<int>(kHitPitch.size()) : 1;
}

std::vector<float> SoundBank::RenderEffect(EffectSoundType type, int take) {
    if (take < 0 || take >= TakeCount(type)) take = 0;
    switch (type) {
        case EffectSoundType::gameStart: return GameStart();
        case EffectSoundType::button_click: return ButtonClick();
        case EffectSoundType::get_gold: return GetGold();
        case EffectSoundType::get_dia: return GetDia();
        case EffectSoundType::newarrive: return NewArrive();
        case EffectSoundType::fusion: return Fusion();
        case EffectSoundType::hit1: return Hit1(take);
        case EffectSoundType::hit2: return Hit2(take);
        case EffectSoundType::bossWin: return BossWin();
    }
    engine::Log::Error("SoundBank: no sound for kind " + std::to_string(static_cast<int>(type)));
    return {};
}

const SoundBank& SoundBank::Get() {
    static const SoundBank bank;
    return bank;
}

void SoundBank::Prefetch() {
    static std::future<void> prefetch;
    if (prefetch.valid()) return;
    try {
        prefetch = std::async(std::launch::async, [] { (void)Get(); });
    } catch (const std::system_error&) {
        // No worker: the first Get renders on its own thread, as without a prefetch.
    }
}

SoundBank::SoundBank() {
    const auto begin = std::chrono::steady_clock::now();
    // The two loops are most of the work and share nothing: they render on workers while this thread
    // does the effects. Rendering touches no engine state, only its own buffers.
    using Render = std::vector<float> (*)();
    const auto music = [](const char* name, Render render) { return engine::AudioClip::FromSamples(name, render(), kMusicRate); };
    std::future<std::shared_ptr<engine::AudioClip>> field, boss;
    try {
        field = std::async(std::launch::async, music, "BGSND_Normal", &RenderFieldMusic);
        boss = std::async(std::launch::async, music, "BGSND_Boss", &RenderBossMusic);
    } catch (const std::system_error& e) {
        engine::Log::Warning(std::string("SoundBank: no worker thread (") + e.what() + "); rendering the music here");
    }
    for (int kind = 0; kind < SoundManager::kEffectSoundTypeCount; ++kind) {
        const auto type = static_cast<EffectSoundType>(kind);
        const std::string name = SoundManager::TypeName(type);
        SoundManager::SoundInfo info;
        info.type = type;
        info.clip = engine::AudioClip::FromSamples(name, RenderEffect(type, 0), kEffectRate);
        for (int take = 1; take < TakeCount(type); ++take)
            info.variants.push_back(
                engine::AudioClip::FromSamples(name + "_" + std::to_string(take + 1), RenderEffect(type, take), kEffectRate));
        soundList.push_back(std::move(info));
    }
    // A worker that failed (out of memory) leaves its loop silent rather than the game unstarted.
    const auto collect = [&](std::future<std::shared_ptr<engine::AudioClip>>& job, const char* name, Render render) {
        try {
            return job.valid() ? job.get() : music(name, render);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("SoundBank: ") + name + " could not be rendered: " + e.what());
            return std::shared_ptr<engine::AudioClip>();
        }
    };
    fieldMusic = collect(field, "BGSND_Normal", &RenderFieldMusic);
    bossMusic = collect(boss, "BGSND_Boss", &RenderBossMusic);
    renderMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    engine::Log::Debug("SoundBank: music and " + std::to_string(soundList.size()) + " effect sounds rendered in " +
                       std::to_string(static_cast<int>(renderMilliseconds)) + " ms");
}
