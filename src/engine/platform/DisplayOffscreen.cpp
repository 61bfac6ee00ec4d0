// The offscreen display: a 1080×1920 surface drawn by SDL's software renderer, for the headless
// runner, tests and benchmarks. Nothing is presented and no device events are read.
#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Display.h"

namespace engine {

namespace {

class OffscreenDisplay final : public Display {
public:
    explicit OffscreenDisplay(const DisplayOptions& options) : Display(options) {}
    ~OffscreenDisplay() override {
        ReleaseRenderer();
        ReleaseTarget();
    }

    bool Open() {
        frame = SDL_CreateRGBSurfaceWithFormat(0, kReferenceWidth, kReferenceHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!frame) {
            Log::Error(std::string("Display: cannot make the offscreen frame: ") + SDL_GetError());
            return false;
        }
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(frame);
        if (!sdl) {
            Log::Error(std::string("Display: cannot make the software renderer: ") + SDL_GetError());
            return false;
        }
        Attach(sdl);
        return true;
    }

    bool headless() const override { return true; }

protected:
    void Present() override {}

    SDL_Surface* CaptureFrame(bool& owned) override {
        // Frames nobody looked at were skipped: draw the current scene first.
        if (stale()) DrawFrame();
        owned = false;
        return frame;
    }

    void ReleaseTarget() override {
        if (frame) SDL_FreeSurface(frame);
        frame = nullptr;
    }

private:
    SDL_Surface* frame = nullptr;
};

}  // namespace

std::unique_ptr<Display> MakeOffscreenDisplay(const DisplayOptions& options) {
    auto d = std::make_unique<OffscreenDisplay>(options);
    if (!d->Open()) return nullptr;
    return d;
}

}  // namespace engine
