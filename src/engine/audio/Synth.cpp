/*
 * Builds sounds sample by sample into float buffers. Tone and Sweep share Render, which steps an
 * oscillator by phase and shapes it with Level; Noise puts a seeded generator through the same
 * envelope, and Chime sums decaying sines instead. Sequence renders each note through Tone or
 * Chime and adds it into a loop buffer that wraps round. SampleCount sets and caps the length of
 * what is generated. No state is kept between calls, and mixed sums can pass 1 until the caller
 * runs Normalize or SoftLimit.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Nothing the game makes is longer than a music loop; a bad argument must not allocate gigabytes.
constexpr float kMaxSeconds = 120;

// NaN fails seconds > 0, so the negated test gives it 0 samples too, while infinity is cut to the
// cap. Half a second at 44100 gives 22050.
size_t SampleCount(float seconds, int rate) {
    if (!(seconds > 0) || rate <= 0) return 0;
    if (seconds > kMaxSeconds) {
        Log::Warning("Synth: " + std::to_string(seconds) + " s is longer than the " + std::to_string(int(kMaxSeconds)) +
                     " s limit, cut");
        seconds = kMaxSeconds;
    }
    return static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate));
}

// Negative, NaN and infinite times become 0, so Level treats them as a stage that is absent.
float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

// Envelope level at time t of a note released at `gate`.
float Level(const Envelope& e, float t, float gate) {
    // Level while the note is held. A zero attack or decay fails its x < test, so its division is
    // never reached. With attack 0.1, decay 0.2 and sustain 0.5, x = 0.2 is 0.1 into the decay and
    // gives 1 - 0.5 * 0.5 = 0.75.
    auto held = [&](float x) {
        const float a = NonNegative(e.attack), d = NonNegative(e.decay), s = std::clamp(e.sustain, 0.0f, 1.0f);
        if (x < a) return x / a;
        x -= a;
        if (x < d) return 1.0f + (s - 1.0f) * (x / d);
        return s;
    };
    if (t < gate) return held(t);
    const float r = NonNegative(e.release);
    if (r <= 0) return 0.0f;
    // The release falls in a straight line from the level reached at the gate, not from sustain,
    // so a note let go in mid-attack does not jump.
    return std::max(0.0f, held(gate) * (1.0f - (t - gate) / r));
}

// Step corrections that take the worst aliasing out of the square and saw waves.
double PolyBlep(double t, double dt) {
    // Just after the wrap the correction rises from -1 to 0; in the branch below, just before the
    // wrap, it rises from 0 to 1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Waveform w, double phase, double dt) {
    switch (w) {
        case Waveform::Sine: return std::sin(kTwoPi * phase);
        case Waveform::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
        case Waveform::Square: {
            // The square jumps up at phase 0 and down at 0.5, so one correction is added and the
            // other, half a cycle away, is subtracted.
            double v = phase < 0.5 ? 1.0 : -1.0;
            v += PolyBlep(phase, dt);
            v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
            return v;
        }
        case Waveform::Saw: return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    }
    return 0.0;
}

std::vector<float> Render(Waveform wave, float hzFrom, float hzTo, float duration, const Envelope& env, float amplitude,
                          int rate) {
    const float gate = NonNegative(duration);
    const size_t n = SampleCount(gate + NonNegative(env.release), rate);
    // The buffer starts zeroed, so a bad frequency returns silence of the full length.
    std::vector<float> out(n);
    if (!std::isfinite(hzFrom) || !std::isfinite(hzTo) || hzFrom <= 0 || hzTo <= 0) {
        Log::Error("Synth: tone frequency must be above 0 Hz");
        return out;
    }
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(static_cast<double>(i) / rate);
        // u stops at 1, so the pitch stays at hzTo through the release. From 200 to 400 Hz over 1
        // s, t = 0.5 gives 300 Hz.
        const float u = gate > 0 ? std::min(1.0f, t / gate) : 1.0f;
        const double hz = hzFrom + (hzTo - hzFrom) * u;
        const double dt = hz / rate;
        out[i] = static_cast<float>(Oscillator(wave, phase, dt) * amplitude * Level(env, t, gate));
        // Accumulating phase keeps the wave continuous while hz changes; dropping whole cycles
        // keeps it in the 0 to 1 range that Oscillator expects.
        phase += dt;
        phase -= std::floor(phase);
    }
    return out;
}

}  // namespace

// Twelve notes double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
float Synth::MidiToHz(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f); }

std::vector<float> Synth::Tone(Waveform wave, float hz, float duration, const Envelope& env, float amplitude, int rate) {
    return Render(wave, hz, hz, duration, env, amplitude, rate);
}

std::vector<float> Synth::Sweep(Waveform wave, float hzFrom, float hzTo, float duration, const Envelope& env, float amplitude,
                                int rate) {
    return Render(wave, hzFrom, hzTo, duration, env, amplitude, rate);
}

std::vector<float> Synth::Noise(float duration, const Envelope& env, float amplitude, float cutoffHz, uint32_t seed, int rate) {
    const float gate = NonNegative(duration);
    const size_t n = SampleCount(gate + NonNegative(env.release), rate);
    std::vector<float> out(n);
    // The xorshift below turns 0 into 0 for ever, so a zero seed is replaced.
    uint32_t state = seed ? seed : 0x9e3779b9u;
    // The cutoff is capped at half the sample rate. Without a positive, finite cutoff alpha is 1
    // and the noise passes unfiltered.
    const float alpha = cutoffHz > 0 && std::isfinite(cutoffHz)
                            ? static_cast<float>(1.0 - std::exp(-kTwoPi * std::min<double>(cutoffHz, rate * 0.5) / rate))
                            : 1.0f;
    float y = 0;
    for (size_t i = 0; i < n; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        y += alpha * (white - y);
        const float t = static_cast<float>(static_cast<double>(i) / rate);
        out[i] = y * amplitude * Level(env, t, gate);
    }
    return out;
}

std::vector<float> Synth::Chime(float hz, float duration, float amplitude, int rate) {
    const size_t n = SampleCount(duration, rate);
    std::vector<float> out(n);
    if (!(hz > 0) || !std::isfinite(hz)) {
        Log::Error("Synth: chime frequency must be above 0 Hz");
        return out;
    }
    // Partials of a struck bar: ratio, loudness, how fast each dies (per second).
    static constexpr float kPartials[][3] = {{1.0f, 1.0f, 3.0f}, {2.76f, 0.5f, 6.0f}, {5.40f, 0.25f, 11.0f}, {8.93f, 0.12f, 18.0f}};
    // Divides by the sum of the loudness column, 1.87, so aligned partials cannot exceed
    // amplitude; change it together with kPartials.
    const float norm = 1.0f / (1.0f + 0.5f + 0.25f + 0.12f);
    const float attack = 0.002f;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        // Partials at or above half the rate would alias and are skipped. At 4000 Hz and 44100,
        // 5.40 gives 21600 and stays, 8.93 gives 35720 and goes.
        for (const auto& p : kPartials)
            if (hz * p[0] < static_cast<float>(rate) * 0.5f) v += p[1] * std::exp(-p[2] * t) * std::sin(kTwoPi * hz * p[0] * t);
        // A short fade at both ends so that the bell neither clicks on nor off.
        const double fadeIn = std::min(1.0, t / attack);
        const double fadeOut = std::min(1.0, (static_cast<double>(n - i)) / (0.01 * rate));
        out[i] = static_cast<float>(v * norm * amplitude * fadeIn * fadeOut);
    }
    return out;
}

void Synth::MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain) {
    // New samples are zero, so the addition starts from silence; dst is never shortened.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size());
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

std::vector<float> Synth::Sequence(const std::vector<Note>& notes, const Instrument& instrument, float bpm, float lengthBeats,
                                   int rate) {
    if (!(bpm > 0) || !(lengthBeats > 0)) {
        Log::Error("Synth::Sequence: tempo and length must be above 0");
        return {};
    }
    const float secondsPerBeat = 60.0f / bpm;
    std::vector<float> loop(SampleCount(lengthBeats * secondsPerBeat, rate));
    // An empty loop must leave here, because the wrap below takes a remainder by its size.
    if (loop.empty()) return loop;
    for (const Note& note : notes) {
        const float held = NonNegative(note.beats) * secondsPerBeat;
        const std::vector<float> voice =
            instrument.chime ? Chime(note.frequency, held + NonNegative(instrument.envelope.release), instrument.amplitude, rate)
                             : Tone(instrument.wave, note.frequency, held, instrument.envelope, instrument.amplitude, rate);
        // A beat past the end wraps: beat 5 of a 4-beat loop starts at beat 1. Negative beats
        // start at 0.
        const double startSeconds = std::fmod(std::max(0.0f, note.beat) * secondsPerBeat, lengthBeats * secondsPerBeat);
        const size_t start = static_cast<size_t>(std::lround(startSeconds * rate));
        const float gain = std::clamp(note.velocity, 0.0f, 1.0f);
        // The remainder also covers a start rounded up to the loop's size and a voice longer than
        // the loop, which overlaps itself.
        for (size_t i = 0; i < voice.size(); ++i) loop[(start + i) % loop.size()] += voice[i] * gain;
    }
    return loop;
}

float Synth::Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Synth::Normalize(std::vector<float>& samples, float peak) {
    const float current = Peak(samples);
    // Silence would divide by zero and an infinite peak would scale by 0, so both leave the
    // samples untouched.
    if (current <= 0 || !std::isfinite(current)) return;
    const float gain = std::clamp(peak, 0.0f, 1.0f) / current;
    for (float& s : samples) s *= gain;
}

void Synth::SoftLimit(std::vector<float>& samples, float threshold) {
    // The 0.99 ceiling keeps knee above 0 for the division below.
    const float t = std::clamp(threshold, 0.0f, 0.99f);
    const float knee = 1.0f - t;
    for (float& s : samples) {
        const float a = std::fabs(s);
        if (!std::isfinite(s)) {
            s = 0;
            continue;
        }
        if (a <= t) continue;
        // With threshold 0.8, a sample of 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95, with its
        // sign kept.
        s = std::copysign(t + knee * std::tanh((a - t) / knee), s);
    }
}

}  // namespace engine
