/*
 * Paints simple promotion scenes in memory and saves them as pictures or as a short video with a
 * tone, together with the text file that lists them. WriteSampleFolder drives the rest: it asks
 * WritePicture for two stills and WriteVideo for one clip, then writes the list. Both writers get
 * their pixels from Scene, which fills one buffer of rows from top to bottom and has Digit and
 * Caption draw over it. The writers return false at the first step they cannot do without, and
 * files finished before that stay in the folder.
 */
#include "BannerSamples.h"

#include "engine/render/Font.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace bannerdev {

namespace {

// Three bytes without padding in the order red, green, blue. WritePicture copies whole rows of
// these into an RGB24 surface, so another field or order would spoil the picture.
struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kSky{0x1E, 0x1B, 0x2E}, kPanel{0x2B, 0x2A, 0x40}, kGold{0xF2, 0xC1, 0x4E}, kDiamond{0x4F, 0xC3, 0xF7},
    kWhite{0xFF, 0xFF, 0xFF};

// The length is compared first, since the subtraction would wrap round for a path shorter than the
// ending. The match is case-sensitive, so ".JPG" is not taken for ".jpg".
bool EndsWith(const std::string& s, const char* e) {
    const std::string ext(e);
    return s.size() >= ext.size() && s.compare(s.size() - ext.size(), ext.size(), ext) == 0;
}

// Seven-segment digits, enough for a numeral drawn without a font.
void Digit(std::vector<Rgb>& px, int w, int h, int digit, int cx, int cy, int size, Rgb c) {
    static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // The size is half the height of the numeral and also its full width. A size of 120 gives bars
    // 20 thick in a box 120 wide and 240 high, and a size under 6 gives a thickness of 0 and draws
    // nothing.
    const int t = size / 6, half = size / 2;
    // Fills a rectangle whose right and lower edges are left out, cut to the picture, so a numeral
    // partly outside it cannot write beyond the buffer.
    auto bar = [&](int x0, int y0, int x1, int y1) {
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) px[static_cast<size_t>(y * w + x)] = c;
    };
    // Only the last digit is drawn, so a variant of 12 shows as 2. The variant must not be
    // negative, as the remainder would then index before the table.
    const uint8_t s = kSegments[digit % 10];
    const int l = cx - half, r = cx + half, top = cy - size, mid = cy, bottom = cy + size;
    if (s & 0x01) bar(l, top, r, top + t);
    if (s & 0x02) bar(r - t, top, r, mid);
    if (s & 0x04) bar(r - t, mid, r, bottom);
    if (s & 0x08) bar(l, bottom - t, r, bottom);
    if (s & 0x10) bar(l, mid, l + t, bottom);
    if (s & 0x20) bar(l, top, l + t, mid);
    // The middle bar lies half above and half below the centre line, 10 and 10 for a thickness of
    // 20.
    if (s & 0x40) bar(l, mid - t / 2, r, mid + t / 2);
}

// A line of text blended into the pixels, centred at height `cy`.
void Caption(std::vector<Rgb>& px, int w, int h, const std::string& text, int cy, int size, Rgb c) {
    TTF_Font* font = engine::Font::Get(size, true);
    if (!font) return;  // no font: the picture goes without its words
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    if (!glyphs) return;
    // The conversion fixes the layout, so that each pixel can be read as one 32-bit value with its
    // alpha in the top eight bits. The first surface is not needed after this and is freed whether
    // or not it worked.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argb) return;
    // Text wider than the picture gives a negative start, and the bounds check in the loop then
    // cuts it off evenly on both sides.
    const int x0 = (w - argb->w) / 2, y0 = cy - argb->h / 2;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x) {
            const int tx = x0 + x, ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
            // The pitch is in bytes and may include padding, so it is divided by four to step
            // through rows of 32-bit pixels.
            const uint32_t p = static_cast<const uint32_t*>(argb->pixels)[y * (argb->pitch / 4) + x];
            const float a = static_cast<float>(p >> 24) / 255.0f;
            Rgb& d = px[static_cast<size_t>(ty * w + tx)];
            // Moves each channel from the old value towards the text colour by the alpha. With an
            // alpha of 0.5 a 100 under a 200 becomes 150, which keeps the edges of the letters
            // smooth.
            d = {static_cast<uint8_t>(d.r + (c.r - d.r) * a), static_cast<uint8_t>(d.g + (c.g - d.g) * a),
                 static_cast<uint8_t>(d.b + (c.b - d.b) * a)};
        }
    SDL_FreeSurface(argb);
}

// The phase runs from 0 to 1 and moves only the disc. Things are painted from back to front:
// shaded ground with its frame, disc, numeral, words. A later one covers an earlier one, so the
// order matters.
std::vector<Rgb> Scene(int w, int h, int variant, float phase) {
    std::vector<Rgb> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    const Rgb accent = variant % 2 ? kDiamond : kGold;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float t = static_cast<float>(y) / static_cast<float>(h);
            Rgb c{static_cast<uint8_t>(kSky.r + (kPanel.r - kSky.r) * t), static_cast<uint8_t>(kSky.g + (kPanel.g - kSky.g) * t),
                  static_cast<uint8_t>(kSky.b + (kPanel.b - kSky.b) * t)};
            // A frame in the accent colour.
            const int edge = std::max(4, w / 40);
            if (x < edge || y < edge || x >= w - edge || y >= h - edge) c = accent;
            px[static_cast<size_t>(y * w + x)] = c;
        }
    // A disc that crosses the picture as the phase goes from 0 to 1.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // At 360 by 640 the centre goes from x 72 to x 288 with a radius of 54, so the disc stays
    // clear of the frame at both ends.
    const float cx = fw * (0.2f + 0.6f * phase), cy = fh * 0.3f, radius = std::min(fw, fh) * 0.15f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) < radius) px[static_cast<size_t>(y * w + x)] = accent;
    Digit(px, w, h, variant, w / 2, static_cast<int>(fh * 0.62f), std::min(w, h) / 6, kWhite);
    // The house promotions say plainly what they are.
    Caption(px, w, h, "Shadow Riser", static_cast<int>(fh * 0.08f), std::max(12, w / 9), kGold);
    // Text sizes follow the width, 51 here at a width of 720, with a lower limit that keeps small
    // pictures from asking for tiny type.
    Caption(px, w, h, "Sample promotion " + std::to_string(variant), static_cast<int>(fh * 0.86f), std::max(10, w / 14), kWhite);
    Caption(px, w, h, "our own house banner", static_cast<int>(fh * 0.92f), std::max(8, w / 20), kDiamond);
    return px;
}

}  // namespace

bool WritePicture(const std::string& path, int width, int height, int variant) {
    // Half way through the movement, which puts the disc in the middle of a still.
    const std::vector<Rgb> px = Scene(width, height, variant, 0.5f);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    // Copied row by row because the surface may pad its rows, so its pitch can be more than three
    // bytes for each pixel of the width.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &px[static_cast<size_t>(y * width)],
                    static_cast<size_t>(width) * 3);
    // Any ending other than ".jpg" is saved as PNG. The result is kept until the surface has been
    // freed.
    const int rc = EndsWith(path, ".jpg") ? IMG_SaveJPG(s, path.c_str(), 90) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0;
}

bool WriteVideo(const std::string& path, int width, int height, int frames, int fps, bool withSound) {
    AVFormatContext* out = nullptr;
    // The container is chosen from the ending of the path, so an unknown ending can fail here
    // before any file is made.
    if (avformat_alloc_output_context2(&out, nullptr, nullptr, path.c_str()) < 0 || !out) return false;
    // Releases everything on each way out of the function, so the many early returns need no
    // clean-up of their own. The file is closed before the context that holds it is freed, and
    // only for formats that use a file of their own.
    struct Cleanup {
        AVFormatContext* out;
        AVCodecContext* video = nullptr;
        AVCodecContext* audio = nullptr;
        AVFrame* frame = nullptr;
        AVPacket* packet = av_packet_alloc();
        ~Cleanup() {
            av_packet_free(&packet);
            av_frame_free(&frame);
            avcodec_free_context(&video);
            avcodec_free_context(&audio);
            if (out && !(out->oformat->flags & AVFMT_NOFILE)) avio_closep(&out->pb);
            avformat_free_context(out);
        }
    } c{out};

    const AVCodec* vcodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!vcodec) return false;
    AVStream* vs = avformat_new_stream(out, nullptr);
    c.video = avcodec_alloc_context3(vcodec);
    c.video->width = width;
    c.video->height = height;
    // One tick is one frame, which is why the frame number can serve directly as its time stamp
    // below.
    c.video->time_base = {1, fps};
    c.video->framerate = {fps, 1};
    c.video->pix_fmt = AV_PIX_FMT_YUV420P;
    c.video->gop_size = 12;
    c.video->bit_rate = 800000;
    // Some containers, MP4 among them, keep the codec's set-up data in the file header and not in
    // the stream. The flag has to be set before the encoder is opened to have an effect.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) c.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c.video, vcodec, nullptr) < 0) return false;
    avcodec_parameters_from_context(vs->codecpar, c.video);
    vs->time_base = c.video->time_base;

    AVStream* as = nullptr;
    const AVCodec* acodec = nullptr;
    if (withSound) {
        // An AVI gets plain 16-bit samples and other files get AAC. Without such an encoder the
        // video is written silent, whereas one that is found but will not open fails the whole
        // call.
        acodec = avcodec_find_encoder(EndsWith(path, ".avi") ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_AAC);
        if (acodec) {
            as = avformat_new_stream(out, nullptr);
            c.audio = avcodec_alloc_context3(acodec);
            c.audio->sample_rate = 44100;
            c.audio->sample_fmt = acodec->sample_fmts ? acodec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
            av_channel_layout_default(&c.audio->ch_layout, 1);
            c.audio->bit_rate = 64000;
            c.audio->time_base = {1, 44100};
            if (out->oformat->flags & AVFMT_GLOBALHEADER) c.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            if (avcodec_open2(c.audio, acodec, nullptr) < 0) return false;
            avcodec_parameters_from_context(as->codecpar, c.audio);
            as->time_base = c.audio->time_base;
        }
    }
    // The streams must be complete before the header is written, and the file must be open by
    // then.
    if (!(out->oformat->flags & AVFMT_NOFILE) && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(out, nullptr) < 0) return false;

    // Takes out whatever packets the encoder has ready and stops when it wants more input or has
    // ended. The muxer may pick another time base for a stream when the header is written, so the
    // stamps are converted: frame 6 at 12 a second is 6000 in units of 1/12000.
    auto drain = [&](AVCodecContext* ctx, AVStream* st) {
        while (avcodec_receive_packet(ctx, c.packet) == 0) {
            av_packet_rescale_ts(c.packet, ctx->time_base, st->time_base);
            c.packet->stream_index = st->index;
            // The call takes over the packet's data and leaves the packet blank, so the same one
            // can be used again on the next round.
            av_interleaved_write_frame(out, c.packet);
        }
    };
    c.frame = av_frame_alloc();
    c.frame->format = AV_PIX_FMT_YUV420P;
    c.frame->width = width;
    c.frame->height = height;
    if (av_frame_get_buffer(c.frame, 0) < 0) return false;
    for (int i = 0; i < frames; ++i) {
        // The encoder may still hold the previous picture, and painting over shared memory would
        // change a frame it has yet to encode.
        if (av_frame_make_writable(c.frame) < 0) return false;
        // The last frame reaches a phase of exactly 1, for 36 frames at i = 35. A single frame
        // uses 0.5, which also avoids a division by zero.
        const std::vector<Rgb> px = Scene(width, height, 3, frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 0.5f);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgb p = px[static_cast<size_t>(y * width + x)];
                // Brightness in the limited video range: black gives 16 and white gives 235.
                c.frame->data[0][y * c.frame->linesize[0] + x] =
                    static_cast<uint8_t>(std::clamp(0.257 * p.r + 0.504 * p.g + 0.098 * p.b + 16, 0.0, 255.0));
                // The two colour planes have half the width and height, so one pixel, the upper
                // left of each block of four, supplies the colour for all four. Grey comes out at
                // 128 in both.
                if (y % 2 == 0 && x % 2 == 0) {
                    c.frame->data[1][(y / 2) * c.frame->linesize[1] + x / 2] =
                        static_cast<uint8_t>(std::clamp(-0.148 * p.r - 0.291 * p.g + 0.439 * p.b + 128, 0.0, 255.0));
                    c.frame->data[2][(y / 2) * c.frame->linesize[2] + x / 2] =
                        static_cast<uint8_t>(std::clamp(0.439 * p.r - 0.368 * p.g - 0.071 * p.b + 128, 0.0, 255.0));
                }
            }
        c.frame->pts = i;
        if (avcodec_send_frame(c.video, c.frame) < 0) return false;
        drain(c.video, vs);
    }
    // A null frame tells the encoder that no more will come, and it then releases the pictures it
    // was holding back. Without this the end of the clip could be missing.
    avcodec_send_frame(c.video, nullptr);
    drain(c.video, vs);

    if (c.audio) {
        // An encoder with a fixed block length states it here. Plain samples have none and report
        // 0, so 1024 is used for them.
        const int perFrame = c.audio->frame_size > 0 ? c.audio->frame_size : 1024;
        // As many samples as the pictures last: 36 frames at 12 a second are 3 s, or 132300
        // samples. The product is taken in int before the division, which has room for 48695
        // frames.
        const int total = 44100 * frames / fps;
        AVFrame* af = av_frame_alloc();
        af->format = c.audio->sample_fmt;
        af->nb_samples = perFrame;
        av_channel_layout_copy(&af->ch_layout, &c.audio->ch_layout);
        af->sample_rate = 44100;
        if (av_frame_get_buffer(af, 0) < 0) {
            av_frame_free(&af);
            return false;
        }
        // Whole blocks are sent, so the sound can run a little past the pictures: 132300 samples
        // in blocks of 1024 become 130 blocks.
        for (int at = 0; at < total; at += perFrame) {
            av_frame_make_writable(af);
            for (int k = 0; k < perFrame; ++k) {
                // A quiet tone of 440 Hz. Its angle is worked out from the position in the whole
                // clip, so it continues without a click from one block to the next.
                const float v = 0.2f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(at + k) / 44100.0f);
                // With a single channel the planar and the interleaved float layouts are the same
                // in memory, so one branch writing to the first plane serves both.
                if (af->format == AV_SAMPLE_FMT_FLTP || af->format == AV_SAMPLE_FMT_FLT)
                    reinterpret_cast<float*>(af->data[0])[k] = v;
                else
                    reinterpret_cast<int16_t*>(af->data[0])[k] = static_cast<int16_t>(v * 32767);
            }
            af->pts = at;
            // A refused block ends the sound early, but the file is still finished with what was
            // encoded.
            if (avcodec_send_frame(c.audio, af) < 0) break;
            drain(c.audio, as);
        }
        av_frame_free(&af);
        avcodec_send_frame(c.audio, nullptr);
        drain(c.audio, as);
    }
    // Completes the file, for MP4 with the index a player needs, so the call reports success only
    // if this step worked too.
    return av_write_trailer(out) >= 0;
}

// The address is put straight in front of the file names, so it has to end with its own separator.
// An error in making the folder is not looked at here, because the first picture then fails to
// save and returns false.
bool WriteSampleFolder(const std::string& folder, const std::string& baseUrl) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!WritePicture(folder + "/promo_1.png", 720, 1280, 1)) return false;
    if (!WritePicture(folder + "/promo_2.jpg", 720, 1280, 2)) return false;
    // 36 frames at 12 a second make a clip of 3 s, at half the width and height of the stills.
    if (!WriteVideo(folder + "/promo_3.mp4", 360, 640, 36, 12, true)) return false;
    // Binary mode keeps the line ends as single newline characters on every platform.
    std::ofstream config(folder + "/banner.txt", std::ios::binary);
    config << "1\n"
           << "1\n" << baseUrl << "promo_1.png\ncom.shadowriser.sample.one\n"
           << "1\n" << baseUrl << "promo_2.jpg\ncom.shadowriser.sample.two\n"
           << "1\n" << baseUrl << "promo_3.mp4\ncom.shadowriser.sample.three\n";
    return static_cast<bool>(config);
}

}  // namespace bannerdev
