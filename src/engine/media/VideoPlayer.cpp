/*
 * Plays a video against a clock of unscaled time and paints its current picture on a canvas. Play
 * decodes the first picture at once and starts the sound track; Update then adds the elapsed time
 * and moves decoded pictures from next to shown as they fall due. Player and image meet at a
 * serial number: the player raises it when the picture changes, and the image uploads pixels only
 * when it differs from the serial of its last upload.
 */
#include "engine/media/VideoPlayer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// At most this many frames decoded in one game frame; the rest are skipped by the clock.
constexpr int kMaxDecodesPerUpdate = 4;
// Sound tracks longer than this are cut: banners are short.
constexpr double kMaxAudioSeconds = 120;
}  // namespace

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Fail(const std::string& why) {
    Log::Warning("VideoPlayer: " + url + ": " + why);
    Stop();
    errorReceived.Invoke(why);
}

bool VideoPlayer::Play() {
    Stop();
    std::string error;
    decoder = VideoDecoder::Open(url, error);
    if (!decoder) {
        Fail(error);
        return false;
    }
    clock = 0;
    if (!DecodeNext()) {
        Fail(decoder && !decoder->error().empty() ? decoder->error() : "it holds no picture");
        return false;
    }
    // The first picture shows at once.
    shown = std::move(next);
    // The move leaves no usable picture in next, so Update has to decode before it compares times.
    hasNext = false;
    hasFrame = true;
    shownFrames = 1;
    ++serial;
    if (decoder->hasAudio()) {
        // The track is decoded in full before Play returns, so a long one holds up the caller. The
        // decoder reads it through a second opening of the file, which leaves the picture stream
        // just after its first frame.
        std::vector<float> samples = decoder->DecodeAudio(Audio::kFrequency, kMaxAudioSeconds);
        if (!samples.empty()) {
            auto* sound = GetComponent<AudioSource>();
            if (!sound) sound = gameObject()->AddComponent<AudioSource>();
            sound->playOnAwake = false;
            sound->clip = AudioClip::FromSamples("video " + url, samples, Audio::kFrequency);
            sound->loop = isLooping;
            sound->volume = std::clamp(volume, 0.0f, 1.0f);
            if (sound->clip) sound->Play();
        }
    }
    return true;
}

void VideoPlayer::Stop() {
    decoder.reset();
    // The serial is raised, not reset, so its numbers are not reused when another video starts on
    // this player.
    if (hasFrame) ++serial;
    hasFrame = hasNext = false;
    shown = {};
    next = {};
    shownFrames = 0;
    if (auto* sound = GetComponent<AudioSource>()) sound->Stop();
}

bool VideoPlayer::DecodeNext() {
    hasNext = decoder->NextFrame(next);
    return hasNext;
}

void VideoPlayer::Update() {
    if (!decoder) return;
    clock += Time::unscaledDeltaTime();
    // With 25 frames a second and the clock moving from 0 to 0.1, the pictures timed 0.04 and 0.08
    // are swapped in, and 0.12 waits in next for a later Update. Only 0.08 stays on show, yet both
    // count in shownFrames.
    for (int n = 0; n < kMaxDecodesPerUpdate; ++n) {
        if (!hasNext && !DecodeNext()) {
            // An empty error means the stream simply ended; a text means decoding failed.
            if (!decoder->error().empty()) {
                Fail(decoder->error());
                return;
            }
            loopPointReached.Invoke();
            if (!decoder) return;  // a listener stopped it
            if (!isLooping || !decoder->Rewind()) {
                Stop();
                return;
            }
            // Picture times start over after the rewind, so the old clock would make them due far
            // too early.
            clock = 0;
            if (!DecodeNext()) {
                Fail(decoder->error().empty() ? "it cannot start again" : decoder->error());
                return;
            }
        }
        if (next.time > clock) break;
        std::swap(shown, next);
        hasNext = false;
        hasFrame = true;
        ++shownFrames;
        ++serial;
    }
    if (auto* sound = GetComponent<AudioSource>()) sound->volume = std::clamp(volume, 0.0f, 1.0f);
}

void VideoPlayer::OnDisable() { Stop(); }

// ---- VideoImage ----

VideoImage::~VideoImage() {
    // SDL frees a renderer's textures along with it, so a texture whose renderer is gone must not
    // be destroyed again.
    if (texture && textureRenderer == Renderer::CurrentId()) SDL_DestroyTexture(texture);
}

void VideoImage::Draw(Renderer& renderer, const UIDrawItem& item) {
    VideoPlayer* p = player.get();
    const VideoFrame* frame = p ? p->currentFrame() : nullptr;
    const Color c = drawColor();
    if (!frame || frame->width <= 0 || frame->height <= 0 || c.a <= 0) return;
    if (texture && (textureRenderer != renderer.id() || textureWidth != frame->width || textureHeight != frame->height)) {
        if (textureRenderer == Renderer::CurrentId()) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (!texture) {
        texture = SDL_CreateTexture(renderer.sdl(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, frame->width,
                                    frame->height);
        if (!texture) {
            Log::Warning(std::string("VideoImage: cannot make a texture: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        textureRenderer = renderer.id();
        textureWidth = frame->width;
        textureHeight = frame->height;
        // Play raises the serial to at least 1 before a picture can be seen, so 0 forces an upload
        // into the new texture.
        textureSerial = 0;
    }
    if (textureSerial != p->frameSerial()) {
        SDL_UpdateTexture(texture, nullptr, frame->rgba.data(), frame->width * 4);
        textureSerial = p->frameSerial();
        ++uploadCount;
    }
    Rect r = rectTransform()->rect();
    if (preserveAspect) r = r.FitAspect(static_cast<float>(frame->width) / static_cast<float>(frame->height));
    const TexelRect src{0, 0, static_cast<float>(frame->width), static_cast<float>(frame->height)};
    renderer.Draw(texture, src, ScreenQuad::FromRect(item.localToScreen, r), c);
}

}  // namespace engine
