// Sound clips: PCM that our code synthesises, or WAV and OGG files, handed to the mixer as chunks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Mono samples in [-1, 1] (louder ones are clipped) at sampleRate; none with a log line on bad input.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, const std::vector<float>& mono, int sampleRate = 44100);
    // A WAV or OGG file; none with a log line naming the file and what is wrong with it.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path);
    // The bytes of a WAV or OGG file; none with a log line when they are neither or damaged.
    static std::shared_ptr<AudioClip> FromMemory(std::string name, std::vector<uint8_t> bytes);

    const std::string& name() const { return clipName; }
    // Seconds (0 for an OGG clip loaded while no mixer was open: its length is unknown until then).
    float length() const;
    // Sample frames per second and per channel of the source data.
    int frequency() const { return rate; }
    int channels() const { return channelCount; }
    int64_t samples() const { return frames; }

    // The chunk for the open mixer, decoded on first use; none while no mixer is open.
    Mix_Chunk* Chunk() const;

    // Long synthesised clips (music) are not decoded whole: the mixer converts them as they
    // play, from these 16-bit mono samples (little-endian), so only the source is held.
    static constexpr double kStreamedSeconds = 8.0;
    bool streamed() const { return synthesised && rate > 0 && static_cast<double>(frames) / rate >= kStreamedSeconds; }
    // The samples of a synthesised clip, shared with whatever plays them.
    std::shared_ptr<const std::vector<uint8_t>> wavBytes() const { return data; }
    static constexpr size_t kWavHeaderBytes = 44;
    // Whether the clip is held decoded for the mixer (tests).
    bool decoded() const { return chunk != nullptr; }

private:
    AudioClip() = default;
    std::string clipName;
    // Mutable: an OGG clip learns its format when the mixer first decodes it.
    mutable int rate = 0;
    mutable int channelCount = 0;
    mutable int64_t frames = 0;
    bool isOgg = false;
    bool synthesised = false;  // data is our own 16-bit mono WAV
    std::shared_ptr<const std::vector<uint8_t>> data;  // a RIFF WAV (synthesised clips are stored as one) or the OGG file
    mutable Mix_Chunk* chunk = nullptr;
    mutable uint64_t chunkSession = 0;  // which opening of the mixer the chunk was decoded for
};

}  // namespace engine
