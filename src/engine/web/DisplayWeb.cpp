// The browser's display: SDL's window is the page's canvas, kept at the size the page gives it
// (the whole viewport) and at the screen's pixel density, so the reference frame is letterboxed
// sharp on a phone. Touches, the mouse and keys arrive as SDL events; the browser presents the
// frame when the main loop hands control back, so nothing is paced here.
#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/SdlWindowDisplay.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

class WebDisplay final : public SdlWindowDisplay {
public:
    explicit WebDisplay(const DisplayOptions& options) : SdlWindowDisplay(options) {}

    bool Open(const DisplayOptions& options) {
        if (!StartVideo("Display: SDL video cannot start in this page: ")) return false;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Escape and the other keys reach the page as well (the browser's own shortcuts keep working).
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
        int w = 0, h = 0;
        CssSize(w, h);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            Log::Error(std::string("Display: cannot take the canvas: ") + SDL_GetError());
            return false;
        }
        SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!sdl) {
            Log::Warning(std::string("Display: no WebGL renderer, drawing in software: ") + SDL_GetError());
            sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!sdl) {
            Log::Error(std::string("Display: cannot make a renderer: ") + SDL_GetError());
            return false;
        }
        SDL_RenderSetLogicalSize(sdl, kReferenceWidth, kReferenceHeight);
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(sdl, &info) == 0)
            Log::Info(std::string("Display: canvas ") + std::to_string(w) + "x" + std::to_string(h) + " at density " +
                      std::to_string(emscripten_get_device_pixel_ratio()) + ", renderer " + info.name);
        vsyncOn = true;  // the browser's animation frame paces the loop
        // A touch screen makes this a handheld: the game reads fingers, several at once.
        const bool touch = EM_ASM_INT({ return (navigator.maxTouchPoints || 0) > 0 || ("ontouchstart" in window) ? 1 : 0; }) != 0;
        Device::SetTypeOverride(touch ? DeviceType::Handheld : DeviceType::Desktop);
        Attach(sdl);
        return true;
    }

    void PollEvents() override {
        FollowPageSize();
        Display::PollEvents();
    }

protected:
    void Present() override { SDL_RenderPresent(sdl()); }

private:
    // The canvas's size in CSS pixels, as the page's style lays it out.
    static void CssSize(int& w, int& h) {
        double cw = 0, ch = 0;
        emscripten_get_element_css_size(kCanvas, &cw, &ch);
        w = std::max(90, static_cast<int>(std::lround(cw)));
        h = std::max(160, static_cast<int>(std::lround(ch)));
    }

    // The page was resized or turned: the canvas's drawing buffer follows (SDL multiplies by the
    // pixel density and keeps the CSS size).
    void FollowPageSize() {
        int w = 0, h = 0;
        CssSize(w, h);
        const double density = emscripten_get_device_pixel_ratio();
        if (w == lastW && h == lastH && density == lastDensity) return;
        lastW = w;
        lastH = h;
        lastDensity = density;
        SDL_SetWindowSize(window, w, h);
        // SDL sets the CSS size in pixels; the page's style keeps the canvas on the viewport.
        EM_ASM({
            var c = document.querySelector("#canvas");
            if (c) { c.style.width = ""; c.style.height = ""; }
        });
    }

    int lastW = 0, lastH = 0;
    double lastDensity = 0;
};

}  // namespace

std::unique_ptr<Display> MakeWindowDisplay(const DisplayOptions& options) {
    auto d = std::make_unique<WebDisplay>(options);
    if (!d->Open(options)) return nullptr;
    return d;
}

}  // namespace engine
