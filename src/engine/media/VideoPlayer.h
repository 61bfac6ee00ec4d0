// A component that plays a video file: frames decoded on the main thread as game time passes
// (never more than a few a frame, so a slow file drops frames instead of stalling the game), the
// sound track through the mixer on an AudioSource of the same object. A VideoImage shows the
// picture. Disabling the component or its object stops the video.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/widgets/UIEvent.h"
#include "engine/widgets/UIGraphic.h"
#include "engine/media/VideoDecoder.h"

struct SDL_Texture;

namespace engine {

enum class VideoSource { Url };

class VideoPlayer final : public Component {
public:
    ~VideoPlayer() override;

    // Where the video comes from; only a file address ("play from a file address").
    VideoSource source = VideoSource::Url;
    // The file's full path.
    std::string url;
    bool isLooping = true;
    // 0..1 for the sound track.
    float volume = 1;

    // A file that does not open or a frame that does not decode: the reason. Playback has ended.
    UIEvent<std::string> errorReceived;
    // The last frame was shown (also before each loop).
    UIEvent<> loopPointReached;

    // Opens url and starts from its first frame; false (and errorReceived) when it does not decode.
    bool Play();
    // Ends playback and drops the picture and the sound.
    void Stop();
    bool isPlaying() const { return decoder != nullptr; }
    // Frames shown since Play.
    int64_t frame() const { return shownFrames; }
    // The picture on show, or none before the first frame and after Stop.
    const VideoFrame* currentFrame() const { return hasFrame ? &shown : nullptr; }
    // Changes each time the picture changes.
    uint64_t frameSerial() const { return serial; }

    void Update() override;
    void OnDisable() override;

private:
    void Fail(const std::string& why);
    bool DecodeNext();

    std::unique_ptr<VideoDecoder> decoder;
    VideoFrame shown;
    VideoFrame next;
    bool hasFrame = false;
    bool hasNext = false;
    double clock = 0;
    int64_t shownFrames = 0;
    uint64_t serial = 0;
};

// A canvas graphic that shows a video player's picture inside its rect, proportions kept.
class VideoImage final : public Graphic {
public:
    ~VideoImage() override;
    Handle<VideoPlayer> player;
    // Fits the whole picture inside the rect (letterboxed) when true; fills the rect otherwise.
    bool preserveAspect = true;
    // Times the picture was uploaded to the renderer.
    int uploads() const { return uploadCount; }

    void Draw(Renderer& renderer, const UIDrawItem& item) override;

private:
    SDL_Texture* texture = nullptr;
    uint64_t textureRenderer = 0;
    uint64_t textureSerial = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    int uploadCount = 0;
};

}  // namespace engine
