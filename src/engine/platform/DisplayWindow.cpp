// The window display: an SDL window with an accelerated renderer (or SDL's software one), the
// reference frame letterboxed at the window's size, presented with vsync or paced to a cap.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlWindowDisplay.h"

namespace engine {

namespace {

// The largest 9:16-ish size that fits on the desktop, so a laptop screen shows the whole window.
void FitToDesktop(int& w, int& h) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const float limit = std::min(static_cast<float>(usable.w) / static_cast<float>(w),
                                 static_cast<float>(usable.h) * 0.92f / static_cast<float>(h));
    if (limit >= 1.0f) return;
    w = std::max(90, static_cast<int>(static_cast<float>(w) * limit));
    h = std::max(160, static_cast<int>(static_cast<float>(h) * limit));
}

class WindowDisplay final : public SdlWindowDisplay {
public:
    explicit WindowDisplay(const DisplayOptions& options)
        : SdlWindowDisplay(options), frameCapHz(std::max(0, options.frameCapHz)) {}

    bool Open(const DisplayOptions& options) {
        SDL_Renderer* sdl = nullptr;
        if (!StartVideo("Display: SDL video cannot start (is there a display? use --headless): ")) return false;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
        int w = std::max(90, options.windowWidth), h = std::max(160, options.windowHeight);
        FitToDesktop(w, h);
        // Without the GPU means the window's frame too: SDL would otherwise carry the software
        // renderer's surface to the screen through an OpenGL texture (and load the GL driver for it).
        if (options.software)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        else
            SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            Log::Error(std::string("Display: cannot open a window: ") + SDL_GetError());
            return false;
        }
        const Uint32 vsyncFlag = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        if (!options.software)
            sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
        if (!sdl) {
            if (!options.software)
                Log::Warning(std::string("Display: no accelerated renderer, drawing in software: ") + SDL_GetError());
            sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
        }
        if (!sdl) {
            Log::Error(std::string("Display: cannot make a renderer: ") + SDL_GetError());
            return false;
        }
        // SDL letterboxes the logical size and converts mouse and finger coordinates into it.
        SDL_RenderSetLogicalSize(sdl, kReferenceWidth, kReferenceHeight);
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(sdl, &info) == 0) {
            vsyncOn = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            Log::Info(std::string("Display: ") + std::to_string(w) + "x" + std::to_string(h) + " window, renderer " +
                      info.name + (vsyncOn          ? " with vsync"
                                   : frameCapHz > 0 ? ", paced to " + std::to_string(frameCapHz) + " Hz"
                                                    : ", uncapped"));
        }
        Application::SetKeepScreenOn(Application::keepScreenOn());
        Attach(sdl);
        return true;
    }

protected:
    void Present() override {
        SDL_RenderPresent(sdl());
        Pace();
    }

private:
    void Pace() {
        const Uint64 freq = SDL_GetPerformanceFrequency();
        const Uint64 now = SDL_GetPerformanceCounter();
        if (!vsyncOn && frameCapHz > 0 && lastPresent != 0) {
            const Uint64 frameTicks = freq / static_cast<Uint64>(frameCapHz);
            const Uint64 spent = now - lastPresent;
            if (spent < frameTicks) SDL_Delay(static_cast<Uint32>((frameTicks - spent) * 1000 / freq));
        }
        lastPresent = SDL_GetPerformanceCounter();
    }

    int frameCapHz = 60;
    uint64_t lastPresent = 0;
};

}  // namespace

std::unique_ptr<Display> MakeWindowDisplay(const DisplayOptions& options) {
    auto d = std::make_unique<WindowDisplay>(options);
    if (!d->Open(options)) return nullptr;
    return d;
}

}  // namespace engine
