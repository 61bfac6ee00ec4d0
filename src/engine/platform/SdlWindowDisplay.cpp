/*
 * Manages an SDL window and the video subsystem behind it for the display backends. StartVideo
 * records a successful start, and ReleaseTarget uses that record to decide whether to shut video
 * down after destroying the window. Size, id and full-screen calls tolerate a missing window.
 * CaptureFrame redraws, then copies just the letterboxed picture into a new surface.
 */
#include "engine/platform/SdlWindowDisplay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

SdlWindowDisplay::~SdlWindowDisplay() {
    // The renderer goes before the window it draws into.
    ReleaseRenderer();
    // Virtual calls from a destructor stop at this class, so a backend's own override does not run
    // here.
    ReleaseTarget();
}

bool SdlWindowDisplay::StartVideo(const char* failure) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string(failure) + SDL_GetError());
        return false;
    }
    // Set only after success: SDL counts subsystem starts, and the quit in ReleaseTarget must
    // match one.
    ownsVideo = true;
    return true;
}

Vector2 SdlWindowDisplay::windowSize() const {
    if (!window) return {};
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

uint32_t SdlWindowDisplay::windowId() const { return window ? SDL_GetWindowID(window) : 0; }

void SdlWindowDisplay::SetFullScreen(bool on) {
    if (!window || on == isFullScreen) return;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Display: cannot switch full screen: ") + SDL_GetError());
        return;
    }
    // Changed only once SDL has switched, so a failed attempt can be repeated.
    isFullScreen = on;
}

SDL_Surface* SdlWindowDisplay::CaptureFrame(bool& owned) {
    DrawFrame();
    // The letterboxed area in output pixels: the logical viewport times the scale.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl(), &sx, &sy);
    SDL_Rect vp{};
    SDL_RenderGetViewport(sdl(), &vp);
    // At scale 0.5, a viewport x of 100 becomes pixel 50. The minimum of 1 keeps the surface from
    // having an empty side.
    const SDL_Rect area{static_cast<int>(std::lround(static_cast<float>(vp.x) * sx)),
                        static_cast<int>(std::lround(static_cast<float>(vp.y) * sy)),
                        std::max(1, static_cast<int>(std::lround(kReferenceWidth * sx))),
                        std::max(1, static_cast<int>(std::lround(kReferenceHeight * sy)))};
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(sdl(), &area, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
        Log::Error(std::string("Display: cannot read the frame back: ") + SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    // Set only on success; the failure paths return null and leave the flag untouched.
    owned = true;
    return out;
}

void SdlWindowDisplay::ReleaseTarget() {
    if (window) SDL_DestroyWindow(window);
    // Clearing both fields makes a second call do nothing.
    window = nullptr;
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo = false;
}

}  // namespace engine
