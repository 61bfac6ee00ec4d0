/*
 * Builds clips from synthesised samples or from file bytes, and decodes them for the mixer on
 * demand. Samples are wrapped as a WAV in memory, so both routes end with a complete sound file in
 * data. Chunk turns that into a mixer chunk and caches it for the current mixer session. WAV files
 * are measured on loading, while an OGG gets its rate, channels and length from its first
 * decoding, which is why const methods may change those fields.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Counts samples whatever the rate: 26,460,000 at two bytes each make 52,920,000 bytes, well
// within the WAV's 32-bit size fields.
constexpr int64_t kMaxSamples = int64_t(44100) * 60 * 10;  // ten minutes of mono at 44.1 kHz

// Writes the low byte first, as RIFF requires on any host: 44100 (0xAC44) becomes 44 AC 00 00.
void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutU16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

// 16-bit mono RIFF WAV: the mixer converts it to its own format when it decodes the clip.
std::vector<uint8_t> EncodeWav(const std::vector<float>& mono, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(mono.size() * 2);
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    uint8_t* h = out.data();
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header adds 36.
    PutU32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);  // PCM
    PutU16(h + 22, 1);  // mono
    PutU32(h + 24, static_cast<uint32_t>(rate));
    // Bytes per second, at two bytes for each mono sample: 88200 for a rate of 44100.
    PutU32(h + 28, static_cast<uint32_t>(rate * 2));
    PutU16(h + 32, 2);
    PutU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, dataBytes);
    uint8_t* at = h + 44;
    for (float s : mono) {
        // NaN and infinity become silence, and the limits keep the product within int16_t: 0.5
        // gives 16384, 2.0 gives 32767 and -1.0 gives -32767.
        const float c = std::isfinite(s) ? std::fmax(-1.0f, std::fmin(1.0f, s)) : 0.0f;
        PutU16(at, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
        at += 2;
    }
    return out;
}

}  // namespace

AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(chunk);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, const std::vector<float>& mono, int sampleRate) {
    if (sampleRate < 8000 || sampleRate > 192000) {
        Log::Error("AudioClip '" + name + "': sample rate " + std::to_string(sampleRate) + " is outside 8000..192000");
        return nullptr;
    }
    if (static_cast<int64_t>(mono.size()) > kMaxSamples) {
        Log::Error("AudioClip '" + name + "': " + std::to_string(mono.size()) + " samples is more than ten minutes");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->clipName = std::move(name);
    clip->rate = sampleRate;
    clip->channelCount = 1;
    clip->frames = static_cast<int64_t>(mono.size());
    clip->data = std::make_shared<const std::vector<uint8_t>>(EncodeWav(mono, sampleRate));
    // Lets streamed() return true for long clips; streaming reads data directly and relies on the
    // 44-byte header and 16-bit mono layout that EncodeWav writes.
    clip->synthesised = true;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path) {
    auto bytes = Application::ReadAllBytes(path);
    if (!bytes) {
        Log::Error("AudioClip: cannot read '" + path + "'");
        return nullptr;
    }
    return FromMemory(path, std::move(*bytes));
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::string name, std::vector<uint8_t> bytes) {
    // The size tests come first so that memcmp stays inside short input; bytes 4 to 7 hold the
    // RIFF size and are not compared.
    const bool wav = bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
    const bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    if (!wav && !ogg) {
        Log::Error("AudioClip '" + name + "': not a WAV or OGG file");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->clipName = std::move(name);
    clip->isOgg = ogg;
    if (wav) {
        // SDL parses WAV without an audio device, so a damaged file is refused here, device or not.
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The argument 1 makes SDL close rw, on failure too.
        if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
            Log::Error("AudioClip '" + clip->clipName + "': damaged WAV file (" + SDL_GetError() + ")");
            return nullptr;
        }
        // Size of one frame across all channels: 16-bit stereo takes 4 bytes, so 176,400 bytes
        // hold 44,100 frames.
        const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        clip->rate = spec.freq;
        clip->channelCount = spec.channels;
        clip->frames = frameBytes > 0 ? length / static_cast<Uint32>(frameBytes) : 0;
        // The parsed buffer served only to check and measure the file; the clip keeps the original
        // bytes.
        SDL_FreeWAV(buffer);
    }
    // Must precede the Chunk call below, which decodes from data.
    clip->data = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    if (ogg) {
        if (!Audio::IsMixerOpen()) {
            Log::Warning("AudioClip '" + clip->clipName + "': OGG loaded with no mixer open; its length is unknown until it plays");
        } else if (!clip->Chunk()) {
            return nullptr;
        }
    }
    return clip;
}

float AudioClip::length() const {
    // Without an open mixer Chunk changes nothing, so the length stays 0 and a later call tries
    // again.
    if (isOgg && frames == 0) Chunk();  // the length of an OGG clip is known once it is decoded
    return rate > 0 ? static_cast<float>(static_cast<double>(frames) / rate) : 0.0f;
}

Mix_Chunk* AudioClip::Chunk() const {
    if (!Audio::IsMixerOpen()) return nullptr;
    // A matching session means the chunk was decoded for the mixer that is open now.
    if (chunk && chunkSession == Audio::MixerSession()) return chunk;
    if (chunk) Mix_FreeChunk(chunk);  // decoded for an earlier opening, maybe in another format
    // The argument 1 frees the RWops wrapper, not the bytes, which the clip still needs for
    // decoding in a later session.
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data->data(), static_cast<int>(data->size())), 1);
    chunkSession = Audio::MixerSession();
    if (!chunk) {
        Log::Error("AudioClip '" + clipName + "': the mixer cannot decode it (" + Mix_GetError() + ")");
        return nullptr;
    }
    // The chunk is already in the mixer's format, so the figures come from there: at 44.1 kHz
    // 16-bit stereo, 352,800 bytes are 88,200 frames, or 2 seconds.
    if (isOgg && frames == 0) {
        int freq = 0, chans = 0;
        Uint16 format = 0;
        const bool known = Mix_QuerySpec(&freq, &format, &chans) != 0;
        const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * chans;
        if (known && freq > 0 && frameBytes > 0) {
            rate = freq;
            channelCount = chans;
            frames = chunk->alen / static_cast<Uint32>(frameBytes);
        }
    }
    return chunk;
}

}  // namespace engine
