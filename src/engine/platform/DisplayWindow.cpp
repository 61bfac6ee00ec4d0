// The window display: an SDL window with an accelerated renderer (or SDL's software one), the
// reference frame letterboxed at the window's size, presented with vsync or paced to a cap.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"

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

class WindowDisplay final : public Display {
public:
    explicit WindowDisplay(const DisplayOptions& options) : Display(options), frameCapHz(std::max(0, options.frameCapHz)) {}
    ~WindowDisplay() override {
        ReleaseRenderer();
        ReleaseTarget();
    }

    bool Open(const DisplayOptions& options) {
        SDL_Renderer* sdl = nullptr;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("Display: SDL video cannot start (is there a display? use --headless): ") + SDL_GetError());
            return false;
        }
        ownsVideo = true;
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

    bool headless() const override { return false; }

    Vector2 windowSize() const override {
        if (!window) return {};
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    uint32_t windowId() const override { return window ? SDL_GetWindowID(window) : 0; }

    void SetFullScreen(bool on) override {
        if (!window || on == isFullScreen) return;
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning(std::string("Display: cannot switch full screen: ") + SDL_GetError());
            return;
        }
        isFullScreen = on;
    }

protected:
    void Present() override {
        SDL_RenderPresent(sdl());
        Pace();
    }

    SDL_Surface* CaptureFrame(bool& owned) override {
        // A presented back buffer is undefined: draw the frame again and read it before presenting.
        DrawFrame();
        SDL_Surface* shot = nullptr;
        if (!ReadViewport(shot)) return nullptr;
        owned = true;
        return shot;
    }

    void ReleaseTarget() override {
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ownsVideo = false;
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

    bool ReadViewport(SDL_Surface*& out) {
        // The letterboxed area in output pixels: the logical viewport times the scale.
        float sx = 1, sy = 1;
        SDL_RenderGetScale(sdl(), &sx, &sy);
        SDL_Rect vp{};
        SDL_RenderGetViewport(sdl(), &vp);
        const SDL_Rect area{static_cast<int>(std::lround(static_cast<float>(vp.x) * sx)),
                            static_cast<int>(std::lround(static_cast<float>(vp.y) * sy)),
                            std::max(1, static_cast<int>(std::lround(kReferenceWidth * sx))),
                            std::max(1, static_cast<int>(std::lround(kReferenceHeight * sy)))};
        out = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!out) return false;
        if (SDL_RenderReadPixels(sdl(), &area, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
            Log::Error(std::string("Display: cannot read the frame back: ") + SDL_GetError());
            SDL_FreeSurface(out);
            out = nullptr;
            return false;
        }
        return true;
    }

    SDL_Window* window = nullptr;
    bool ownsVideo = false;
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
