// Banner videos (.mp4, .avi and whatever else FFmpeg reads) decoded frame by frame into RGBA
// pixels, and their sound track decoded whole into mono samples for the mixer. Bad files never
// throw: Open gives none with the reason, a frame that does not decode ends the stream.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct VideoFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width × height × 4 bytes, rows top first
    double time = 0;            // seconds from the start of the stream
};

class VideoDecoder {
public:
    // Largest picture accepted, in pixels per side: a banner never needs more.
    static constexpr int kMaxSide = 4096;

    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the file's first video stream; none, with the reason in `error`, when there is none
    // or it cannot be decoded.
    static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& error);

    int width() const { return frameWidth; }
    int height() const { return frameHeight; }
    // Frames per second as the file announces it (0 when unknown).
    double frameRate() const { return rate; }
    // Seconds (0 when unknown).
    double duration() const { return length; }
    bool hasAudio() const { return audioStream >= 0; }

    // Decodes the next frame into `out`; false at the end of the stream or on a damaged frame
    // (then `error` says which).
    bool NextFrame(VideoFrame& out);
    // Back to the first frame; false when the file cannot seek.
    bool Rewind();
    const std::string& error() const { return lastError; }

    // The whole sound track as mono samples in [-1, 1] at `sampleRate`, at most `maxSeconds` of
    // it; empty when there is none or it does not decode.
    std::vector<float> DecodeAudio(int sampleRate, double maxSeconds);

private:
    VideoDecoder() = default;
    bool Convert(VideoFrame& out);

    struct Impl;
    std::unique_ptr<Impl> impl;
    std::string path;
    int frameWidth = 0;
    int frameHeight = 0;
    double rate = 0;
    double length = 0;
    int videoStream = -1;
    int audioStream = -1;
    bool ended = false;
    std::string lastError;
};

}  // namespace engine
