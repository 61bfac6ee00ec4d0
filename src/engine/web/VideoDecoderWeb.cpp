// Banner videos in the browser: the page has no FFmpeg, so no video decodes here; Open says so
// and the banner shows its picture in the video's place, as for a file that does not decode.
#include "engine/media/VideoDecoder.h"

namespace engine {

struct VideoDecoder::Impl {};

VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& file, std::string& error) {
    error = "the browser build decodes no video (" + file + ")";
    return nullptr;
}

bool VideoDecoder::NextFrame(VideoFrame&) { return false; }

bool VideoDecoder::Rewind() {
    ended = videoStream < 0;
    return false;
}

std::vector<float> VideoDecoder::DecodeAudio(int, double) { return {}; }

bool VideoDecoder::Convert(VideoFrame&) { return false; }

}  // namespace engine
