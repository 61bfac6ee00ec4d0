/*
 * Holds what the window and offscreen displays have in common: input events, drawing a frame and
 * reading it back. Create has a backend built, which hands over its SDL renderer through Attach
 * before anything is drawn. Render then runs DrawFrame and presents the result, or merely marks
 * the frame stale when frames are not wanted; Screenshot and ReadPixel go through the backend's
 * CaptureFrame. Teardown runs from the drawing object to the SDL renderer to the backend's target.
 */
#include "engine/platform/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/platform/Device.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Canvas.h"

namespace engine {

namespace {

// Not an owner: the caller of Create holds the display, and this is cleared when that display is
// released or destroyed.
Display* currentDisplay = nullptr;

// Writes out only when it returns true, so callers must test the result before using the key.
bool MapKey(SDL_Keycode key, KeyCode& out) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: out = KeyCode::Escape; return true;
        case SDLK_F3: out = KeyCode::F3; return true;
        case SDLK_F11: out = KeyCode::F11; return true;
        case SDLK_SPACE: out = KeyCode::Space; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = KeyCode::Return; return true;
        case SDLK_BACKSPACE: out = KeyCode::Backspace; return true;
        default: return false;
    }
}

int MapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Pixel centres, y flipped to grow upwards.
Vector2 ToReference(float logicalX, float logicalY) {
    // With a height of 1920, a y of 0 at the top becomes 1919.5 and 1919 at the bottom becomes
    // 0.5.
    return {logicalX + 0.5f, static_cast<float>(Display::kReferenceHeight) - logicalY - 0.5f};
}

}  // namespace

std::unique_ptr<Display> Display::Create(const DisplayOptions& options) {
    std::unique_ptr<Display> d = options.headless ? MakeOffscreenDisplay(options) : MakeWindowDisplay(options);
    if (!d) return nullptr;
    Input::SetTouchSupported(Device::Type() == DeviceType::Handheld);
    currentDisplay = d.get();
    return d;
}

Display::Display(const DisplayOptions& options) : drawEveryFrame(!options.headless || options.drawHeadlessFrames) {}

Display* Display::Current() { return currentDisplay; }

// A newer display may have taken over the pointer, so an older one leaves it alone. The backend
// part of the object is already gone here, so ReleaseTarget cannot be called from this destructor.
Display::~Display() {
    if (currentDisplay == this) currentDisplay = nullptr;
    ReleaseRenderer();
}

void Display::Shutdown() { Release(); }

void Display::Release() {
    if (currentDisplay == this) currentDisplay = nullptr;
    ReleaseRenderer();
    // The target goes last because the renderer may draw into it, as the software one does with
    // the offscreen surface.
    ReleaseTarget();
}

// drawer is dereferenced elsewhere without a check, so a backend has to call this before it hands
// the display out.
void Display::Attach(SDL_Renderer* sdl) {
    sdlRenderer = sdl;
    SDL_SetRenderDrawBlendMode(sdlRenderer, SDL_BLENDMODE_BLEND);
    drawer = std::make_unique<Renderer>(sdlRenderer, kReferenceWidth, kReferenceHeight);
}

void Display::ReleaseRenderer() {
    // The Renderer goes first so that textures released later know their SDL textures are gone.
    drawer.reset();
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    sdlRenderer = nullptr;
}

void Display::PollEvents() {
    if (headless()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void Display::HandleEvent(const SDL_Event& e) {
    // On a phone SDL also makes mouse events of every touch; the touches are the real input there.
    const bool dropTouchMouse = Input::touchSupported();
    switch (e.type) {
        case SDL_QUIT: App::RequestQuit(); break;
        case SDL_APP_WILLENTERBACKGROUND: App::SetApplicationPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: App::SetApplicationPaused(false); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // SDL also reports a restore when a maximised window shrinks back; the flag keeps
                // that from ending a pause that minimising did not start.
                minimised = true;
                App::SetApplicationPaused(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimised) {
                minimised = false;
                App::SetApplicationPaused(false);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Dropping auto-repeat keeps a held F11 from flipping full screen over and over.
            if (e.key.repeat) break;
            KeyCode k;
            if (!MapKey(e.key.keysym.sym, k)) break;
            const bool down = e.type == SDL_KEYDOWN;
            Input::InjectKey(k, down);
            // Acts on the press alone, as the release would toggle it straight back.
            if (k == KeyCode::F11 && down) ToggleFullScreen();
            break;
        }
        case SDL_MOUSEMOTION:
            if (dropTouchMouse && e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::InjectMouseMove(ToReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (dropTouchMouse && e.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = MapButton(e.button.button);
            if (b < 0) break;
            Input::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                                     ToReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (dropTouchMouse && e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float steps = e.wheel.preciseY;
            // A flipped wheel reports its steps with the opposite sign, so they are negated to
            // give both kinds one meaning.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (steps != 0.0f) Input::InjectWheel(steps);
            break;
        }
        // A finger at (0.5, 0.25), measured from the top left, lands at (540, 1440) in reference
        // pixels.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates arrive normalised over the letterboxed reference area.
            const Vector2 p{e.tfinger.x * kReferenceWidth, (1.0f - e.tfinger.y) * kReferenceHeight};
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            Input::InjectTouch(static_cast<int>(e.tfinger.fingerId), phase, p);
            break;
        }
        default: break;
    }
}

void Display::DrawFrame() {
    Canvas::UpdateLayouts();
    drawer->ResetStats();
    // Pictures put off under a cover in earlier frames, a few milliseconds' worth a frame.
    Texture::LoadDeferred(*drawer, kDeferredLoadMs);
    Camera* cam = Camera::main();
    drawer->BeginFrame(cam ? cam->backgroundColor : Color::black());
    drawer->SetCovered(Canvas::CollectFrame(*drawer));
    // Without a main camera the world is left out, but the canvases are still drawn, over black.
    if (cam) SpriteRenderer::DrawAll(*drawer, *cam);
    Canvas::DrawAll(*drawer);
    // SDL queues draw commands; the flush carries them out, so the offscreen surface can be read
    // although nothing presents it.
    SDL_RenderFlush(sdlRenderer);
    ++frames;
    isStale = false;
}

void Display::Render() {
    if (!drawEveryFrame) {
        // The mark makes the next offscreen capture draw once; further captures before the next
        // Render reuse that frame.
        isStale = true;
        return;
    }
    DrawFrame();
    Present();
}

bool Display::Screenshot(const std::string& pngPath) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(pngPath).parent_path();
    // A bare file name has no parent to create. A folder error is not reported here but shows when
    // the PNG cannot be saved.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    bool owned = false;
    SDL_Surface* shot = CaptureFrame(owned);
    if (!shot) return false;
    const bool ok = IMG_SavePNG(shot, pngPath.c_str()) == 0;
    if (!ok) Log::Error("Display: cannot write screenshot '" + pngPath + "': " + IMG_GetError());
    if (owned) SDL_FreeSurface(shot);
    return ok;
}

Color Display::ReadPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kReferenceWidth || y >= kReferenceHeight) return Color::clear();
    bool owned = false;
    SDL_Surface* shot = CaptureFrame(owned);
    if (!shot) return Color::clear();
    // The frame may be at the window's size: scale the reference pixel into it.
    const int px = std::min(shot->w - 1, x * shot->w / kReferenceWidth);
    // Image rows run downwards: in a 540x960 capture, reference y 0 gives 1919 * 960 / 1920 = 959,
    // the bottom row.
    const int py = std::min(shot->h - 1, (kReferenceHeight - 1 - y) * shot->h / kReferenceHeight);
    // Reads four bytes per pixel, so a backend must supply a 32-bit surface; pitch is the row
    // length in bytes and may include padding.
    const Uint32 pixel = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot->pixels) + py * shot->pitch + px * 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, shot->format, &r, &g, &b, &a);
    if (owned) SDL_FreeSurface(shot);
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
