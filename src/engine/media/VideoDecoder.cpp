#include "engine/media/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

#include <SDL_loadso.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

// FFmpeg's libraries are opened when the first video is, not with the program: with what they pull
// in they are some eighty shared libraries, and mapping and linking them at start-up was a third
// of the time to the first frame of a game that may never show a video. Every call goes through
// this table; when a library or a function is missing, videos fail to open with the reason (and
// one log line says what to install) while the rest of the game runs.
#define SR_FFMPEG_FUNCTIONS(X) \
    X(avutil, av_strerror) \
    X(avutil, av_frame_alloc) \
    X(avutil, av_frame_free) \
    X(avutil, av_frame_unref) \
    X(avutil, av_log_set_level) \
    X(avutil, av_freep) \
    X(avutil, av_image_alloc) \
    X(avutil, av_channel_layout_default) \
    X(swresample, swr_alloc_set_opts2) \
    X(swresample, swr_init) \
    X(swresample, swr_free) \
    X(swresample, swr_get_out_samples) \
    X(swresample, swr_convert) \
    X(swscale, sws_getCachedContext) \
    X(swscale, sws_scale) \
    X(swscale, sws_freeContext) \
    X(avcodec, avcodec_find_decoder) \
    X(avcodec, avcodec_get_name) \
    X(avcodec, avcodec_alloc_context3) \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_open2) \
    X(avcodec, avcodec_free_context) \
    X(avcodec, avcodec_send_packet) \
    X(avcodec, avcodec_receive_frame) \
    X(avcodec, avcodec_flush_buffers) \
    X(avcodec, av_packet_alloc) \
    X(avcodec, av_packet_free) \
    X(avcodec, av_packet_unref) \
    X(avformat, avformat_open_input) \
    X(avformat, avformat_find_stream_info) \
    X(avformat, av_find_best_stream) \
    X(avformat, avformat_close_input) \
    X(avformat, av_read_frame) \
    X(avformat, av_seek_frame) \
    X(avformat, avformat_seek_file) \
    X(avformat, av_guess_frame_rate)

struct FFmpegLibraries {
#define SR_FFMPEG_POINTER(lib, name) decltype(&::name) name = nullptr;
    SR_FFMPEG_FUNCTIONS(SR_FFMPEG_POINTER)
#undef SR_FFMPEG_POINTER
    std::string error;  // empty when every function was found
};

FFmpegLibraries OpenFFmpeg() {
    FFmpegLibraries f;
    struct Library {
        const char* name;
        int major;
        void* handle;
    };
    // Dependencies first, so each library finds the ones it links against already loaded.
    Library libs[] = {{"avutil", LIBAVUTIL_VERSION_MAJOR, nullptr},
                      {"swresample", LIBSWRESAMPLE_VERSION_MAJOR, nullptr},
                      {"swscale", LIBSWSCALE_VERSION_MAJOR, nullptr},
                      {"avcodec", LIBAVCODEC_VERSION_MAJOR, nullptr},
                      {"avformat", LIBAVFORMAT_VERSION_MAJOR, nullptr}};
    for (Library& lib : libs) {
        const std::string file = SharedLibraryName(lib.name, lib.major);
        lib.handle = SDL_LoadObject(file.c_str());
        if (!lib.handle) {
            f.error = std::string("the video libraries cannot be loaded (") + SDL_GetError() + ")";
            return f;
        }
    }
    auto handle = [&libs](const char* name) {
        for (const Library& lib : libs)
            if (std::strcmp(lib.name, name) == 0) return lib.handle;
        return static_cast<void*>(nullptr);
    };
#define SR_FFMPEG_LOOKUP(lib, name)                                                      \
    f.name = reinterpret_cast<decltype(&::name)>(SDL_LoadFunction(handle(#lib), #name)); \
    if (!f.name && f.error.empty()) f.error = "the video library lib" #lib " lacks " #name " (older than this build expects)";
    SR_FFMPEG_FUNCTIONS(SR_FFMPEG_LOOKUP)
#undef SR_FFMPEG_LOOKUP
    // The libraries stay loaded for the process: decoders may exist until exit.
    return f;
}

// The table, loaded on the first call (thread-safe); logs once when videos cannot be decoded.
const FFmpegLibraries& Ff() {
    static const FFmpegLibraries libraries = [] {
        FFmpegLibraries f = OpenFFmpeg();
        if (!f.error.empty())
            Log::Error("Video: " + f.error + "; banner videos and clips are skipped (install FFmpeg's libavformat, "
                       "libavcodec, libswscale, libswresample and libavutil)");
        else
            Log::Debug("Video: FFmpeg's libraries loaded");
        return f;
    }();
    return libraries;
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Ff().av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg opens files itself: it is given the descriptor checked to be a regular file, so a pipe
// put at the path after the check is never opened. Without /proc the path itself is given.
std::string CheckedPath(const RegularFile& file, const std::string& path) {
    std::string byDescriptor = "/proc/self/fd/" + std::to_string(file.descriptor());
    return ::access(byDescriptor.c_str(), R_OK) == 0 ? byDescriptor : path;
}

// A packet or frame freed on every path out.
struct PacketGuard {
    AVPacket* p = Ff().av_packet_alloc();
    ~PacketGuard() { Ff().av_packet_free(&p); }
};
struct FrameGuard {
    AVFrame* f = Ff().av_frame_alloc();
    ~FrameGuard() { Ff().av_frame_free(&f); }
};

AVCodecContext* OpenCodec(AVStream* stream, std::string& error) {
    const AVCodec* codec = Ff().avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        error = "no decoder for its " + std::string(Ff().avcodec_get_name(stream->codecpar->codec_id)) + " stream";
        return nullptr;
    }
    AVCodecContext* ctx = Ff().avcodec_alloc_context3(codec);
    if (!ctx) {
        error = "out of memory";
        return nullptr;
    }
    int rc = Ff().avcodec_parameters_to_context(ctx, stream->codecpar);
    // One thread: banners are small, and a decoder thread pool per banner would outlive the frame budget.
    ctx->thread_count = 1;
    if (rc >= 0) rc = Ff().avcodec_open2(ctx, codec, nullptr);
    if (rc < 0) {
        error = "cannot open the decoder: " + AvError(rc);
        Ff().avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

}  // namespace

struct VideoDecoder::Impl {
    // The checked file, open for as long as FFmpeg may open it again (the sound track).
    std::optional<RegularFile> file;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    // The scaler's own output buffer: SIMD code writes past the end of a row, so it gets FFmpeg's
    // padded and aligned rows, and the frame is copied out of it.
    uint8_t* rgba[4] = {};
    int rgbaLinesize[4] = {};
    ~Impl() {
        if (rgba[0]) Ff().av_freep(&rgba[0]);
        Ff().sws_freeContext(scaler);
        Ff().av_frame_free(&frame);
        Ff().avcodec_free_context(&video);
        Ff().avformat_close_input(&format);
    }
};

VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& error) {
    if (!Ff().error.empty()) {
        error = Ff().error;
        return nullptr;
    }
    // FFmpeg's own chatter stays out of the game's log; failures come back as text.
    static const bool quiet = (Ff().av_log_set_level(AV_LOG_ERROR), true);
    (void)quiet;
    std::unique_ptr<VideoDecoder> d(new VideoDecoder());
    d->impl = std::make_unique<Impl>();
    Impl& m = *d->impl;
    m.file = RegularFile::Open(path, RegularFile::Mode::Read);
    if (!m.file) {
        error = "not a regular file that can be read";
        return nullptr;
    }
    d->path = CheckedPath(*m.file, path);
    int rc = Ff().avformat_open_input(&m.format, d->path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = "not a video file (" + AvError(rc) + ")";
        return nullptr;
    }
    rc = Ff().avformat_find_stream_info(m.format, nullptr);
    if (rc < 0) {
        error = "no stream information (" + AvError(rc) + ")";
        return nullptr;
    }
    d->videoStream = Ff().av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (d->videoStream < 0) {
        error = "it holds no video stream";
        return nullptr;
    }
    d->audioStream = Ff().av_find_best_stream(m.format, AVMEDIA_TYPE_AUDIO, -1, d->videoStream, nullptr, 0);
    if (d->audioStream < 0) d->audioStream = -1;
    AVStream* stream = m.format->streams[d->videoStream];
    m.video = OpenCodec(stream, error);
    if (!m.video) return nullptr;
    d->frameWidth = m.video->width;
    d->frameHeight = m.video->height;
    if (d->frameWidth <= 0 || d->frameHeight <= 0 || d->frameWidth > kMaxSide || d->frameHeight > kMaxSide) {
        error = "a picture of " + std::to_string(d->frameWidth) + "x" + std::to_string(d->frameHeight) +
                " pixels (at most " + std::to_string(kMaxSide) + " a side)";
        return nullptr;
    }
    const AVRational fr = Ff().av_guess_frame_rate(m.format, stream, nullptr);
    d->rate = fr.den > 0 ? av_q2d(fr) : 0;
    if (m.format->duration > 0) d->length = static_cast<double>(m.format->duration) / AV_TIME_BASE;
    m.frame = Ff().av_frame_alloc();
    if (!m.frame) {
        error = "out of memory";
        return nullptr;
    }
    return d;
}

bool VideoDecoder::Convert(VideoFrame& out) {
    Impl& m = *impl;
    AVFrame* f = m.frame;
    if (f->width != frameWidth || f->height != frameHeight) {
        // A stream that changes size midway: show it at the size it opened with.
        if (f->width <= 0 || f->height <= 0 || f->width > kMaxSide || f->height > kMaxSide) {
            lastError = "a frame of a size out of range";
            return false;
        }
    }
    m.scaler = Ff().sws_getCachedContext(m.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), frameWidth,
                                    frameHeight, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m.scaler) {
        lastError = "cannot convert its pixel format";
        return false;
    }
    if (!m.rgba[0] && Ff().av_image_alloc(m.rgba, m.rgbaLinesize, frameWidth, frameHeight + 1, AV_PIX_FMT_RGBA, 64) < 0) {
        lastError = "out of memory";
        return false;
    }
    Ff().sws_scale(m.scaler, f->data, f->linesize, 0, f->height, m.rgba, m.rgbaLinesize);
    out.width = frameWidth;
    out.height = frameHeight;
    const size_t row = static_cast<size_t>(frameWidth) * 4;
    out.rgba.resize(row * static_cast<size_t>(frameHeight));
    for (int y = 0; y < frameHeight; ++y)
        std::memcpy(out.rgba.data() + row * static_cast<size_t>(y), m.rgba[0] + static_cast<ptrdiff_t>(y) * m.rgbaLinesize[0], row);
    const AVRational tb = m.format->streams[videoStream]->time_base;
    const int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    const int64_t start = m.format->streams[videoStream]->start_time;
    if (pts != AV_NOPTS_VALUE)
        out.time = std::max(0.0, static_cast<double>(pts - (start != AV_NOPTS_VALUE ? start : 0)) * av_q2d(tb));
    else
        out.time += rate > 0 ? 1.0 / rate : 1.0 / 30.0;
    return true;
}

bool VideoDecoder::NextFrame(VideoFrame& out) {
    Impl& m = *impl;
    if (ended) return false;
    PacketGuard packet;
    if (!packet.p) return false;
    // Bounded: a stream of packets that never yields a frame ends the video instead of the frame.
    for (int tries = 0; tries < 4096; ++tries) {
        int rc = Ff().avcodec_receive_frame(m.video, m.frame);
        if (rc == 0) {
            const bool ok = Convert(out);
            Ff().av_frame_unref(m.frame);
            if (!ok) ended = true;
            return ok;
        }
        if (rc == AVERROR_EOF) {
            ended = true;
            return false;
        }
        if (rc != AVERROR(EAGAIN)) {
            lastError = "a frame does not decode: " + AvError(rc);
            ended = true;
            return false;
        }
        rc = Ff().av_read_frame(m.format, packet.p);
        if (rc < 0) {
            // End of file (or a read error): drain what the decoder still holds.
            Ff().avcodec_send_packet(m.video, nullptr);
            continue;
        }
        if (packet.p->stream_index == videoStream) {
            rc = Ff().avcodec_send_packet(m.video, packet.p);
            if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) {
                Ff().av_packet_unref(packet.p);
                lastError = "a packet does not decode: " + AvError(rc);
                ended = true;
                return false;
            }
        }
        Ff().av_packet_unref(packet.p);
    }
    lastError = "no picture in the stream";
    ended = true;
    return false;
}

bool VideoDecoder::Rewind() {
    Impl& m = *impl;
    if (Ff().av_seek_frame(m.format, videoStream, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
        Ff().avformat_seek_file(m.format, -1, INT64_MIN, 0, 0, 0) < 0)
        return false;
    Ff().avcodec_flush_buffers(m.video);
    ended = false;
    lastError.clear();
    return true;
}

std::vector<float> VideoDecoder::DecodeAudio(int sampleRate, double maxSeconds) {
    std::vector<float> samples;
    if (audioStream < 0 || sampleRate <= 0 || !(maxSeconds > 0)) return samples;
    // A second opening of the file: the picture stream keeps its own position.
    AVFormatContext* format = nullptr;
    if (Ff().avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return samples;
    struct FormatGuard {
        AVFormatContext*& f;
        ~FormatGuard() { Ff().avformat_close_input(&f); }
    } formatGuard{format};
    if (Ff().avformat_find_stream_info(format, nullptr) < 0 || audioStream >= static_cast<int>(format->nb_streams))
        return samples;
    std::string error;
    AVCodecContext* ctx = OpenCodec(format->streams[audioStream], error);
    if (!ctx) return samples;
    struct CodecGuard {
        AVCodecContext*& c;
        ~CodecGuard() { Ff().avcodec_free_context(&c); }
    } codecGuard{ctx};
    SwrContext* swr = nullptr;
    AVChannelLayout mono{};
    Ff().av_channel_layout_default(&mono, 1);
    if (Ff().swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_FLT, sampleRate, &ctx->ch_layout, ctx->sample_fmt,
                            ctx->sample_rate, 0, nullptr) < 0 ||
        Ff().swr_init(swr) < 0) {
        Ff().swr_free(&swr);
        return samples;
    }
    struct SwrGuard {
        SwrContext*& s;
        ~SwrGuard() { Ff().swr_free(&s); }
    } swrGuard{swr};
    const size_t limit = static_cast<size_t>(maxSeconds * sampleRate);
    PacketGuard packet;
    FrameGuard frame;
    auto take = [&](AVFrame* f) {
        const int room = Ff().swr_get_out_samples(swr, f ? f->nb_samples : 0);
        if (room <= 0) return;
        std::vector<float> chunk(static_cast<size_t>(room));
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(chunk.data())};
        const int n = Ff().swr_convert(swr, out, room, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                                  f ? f->nb_samples : 0);
        if (n > 0) samples.insert(samples.end(), chunk.begin(), chunk.begin() + std::min<size_t>(n, limit - std::min(limit, samples.size())));
    };
    while (samples.size() < limit && Ff().av_read_frame(format, packet.p) >= 0) {
        if (packet.p->stream_index == audioStream && Ff().avcodec_send_packet(ctx, packet.p) >= 0)
            while (samples.size() < limit && Ff().avcodec_receive_frame(ctx, frame.f) == 0) {
                take(frame.f);
                Ff().av_frame_unref(frame.f);
            }
        Ff().av_packet_unref(packet.p);
    }
    if (samples.size() < limit) take(nullptr);
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return samples;
}

}  // namespace engine
