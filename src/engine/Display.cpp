/*
 * Builds either a window with its renderer or an offscreen surface with a software renderer, and
 * draws both through the same path. Create picks the branch, and from then on a null window marks
 * a headless display. Events run from PollEvents through HandleEvent into Input and App; frames
 * run from Render to DrawFrame, then to the present and Pace. Screenshot and ReadPixel draw on
 * demand, headless only when the stale flag is set. The newest display sits in a file-wide pointer
 * that Screen reads, and Release does the teardown for both Shutdown and the destructor.
 */
#include "engine/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"

namespace engine {

namespace {

Display* currentDisplay = nullptr;

// The largest 9:16-ish size that fits on the desktop, so a laptop screen shows the whole window.
void FitToDesktop(int& w, int& h) {
    // One factor scales both sides, so the shape is kept, and the size only ever shrinks. With
    // 1366x768 usable and a 540x960 request, the height gives 768 * 0.92 / 960 = 0.736, so the
    // window becomes 397x706. If the desktop bounds are unknown, the request stays as it is.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const float limit = std::min(static_cast<float>(usable.w) / static_cast<float>(w),
                                 static_cast<float>(usable.h) * 0.92f / static_cast<float>(h));
    if (limit >= 1.0f) return;
    w = std::max(90, static_cast<int>(static_cast<float>(w) * limit));
    h = std::max(160, static_cast<int>(static_cast<float>(h) * limit));
}

// Returns false for an unmapped key and leaves out unset, so the caller must not read it then. The
// Android back button shares Escape, which lets one handler serve both.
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

}  // namespace

// Each failure returns null from the middle of the set-up; the destructor of d then releases
// whatever was already made. The headless branch never starts SDL's video subsystem.
std::unique_ptr<Display> Display::Create(const DisplayOptions& options) {
    std::unique_ptr<Display> d(new Display());
    d->frameCapHz = std::max(0, options.frameCapHz);
    d->drawEveryFrame = !options.headless || options.drawHeadlessFrames;
    if (options.headless) {
        d->frameSurface = SDL_CreateRGBSurfaceWithFormat(0, kReferenceWidth, kReferenceHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!d->frameSurface) {
            Log::Error(std::string("Display: cannot make the offscreen frame: ") + SDL_GetError());
            return nullptr;
        }
        d->sdlRenderer = SDL_CreateSoftwareRenderer(d->frameSurface);
        if (!d->sdlRenderer) {
            Log::Error(std::string("Display: cannot make the software renderer: ") + SDL_GetError());
            return nullptr;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("Display: SDL video cannot start (is there a display? use --headless): ") + SDL_GetError());
            return nullptr;
        }
        // Set only after the subsystem has started, so Release quits it exactly once and never for
        // a display that did not start it.
        d->ownsVideo = true;
        // The hints come before the window and renderer, as SDL reads several of them while
        // creating those. Turning off touch events made from the mouse keeps one click from
        // arriving twice, and trapping the back button delivers it as a key instead of leaving the
        // app.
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
        d->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!d->window) {
            Log::Error(std::string("Display: cannot open a window: ") + SDL_GetError());
            return nullptr;
        }
        const Uint32 vsyncFlag = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        if (!options.software)
            d->sdlRenderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
        // Reached with no renderer in two cases: software was asked for, or the accelerated one
        // failed. Only the second is worth a warning.
        if (!d->sdlRenderer) {
            if (!options.software)
                Log::Warning(std::string("Display: no accelerated renderer, drawing in software: ") + SDL_GetError());
            d->sdlRenderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
        }
        if (!d->sdlRenderer) {
            Log::Error(std::string("Display: cannot make a renderer: ") + SDL_GetError());
            return nullptr;
        }
        // SDL letterboxes the logical size and converts mouse and finger coordinates into it.
        SDL_RenderSetLogicalSize(d->sdlRenderer, kReferenceWidth, kReferenceHeight);
        SDL_RendererInfo info{};
        // Vsync is only a request, so the flag is read back from the renderer that was really
        // made. Pace relies on it: if vsync is missing, the frame cap takes over.
        if (SDL_GetRendererInfo(d->sdlRenderer, &info) == 0) {
            d->vsyncOn = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            Log::Info(std::string("Display: ") + std::to_string(w) + "x" + std::to_string(h) + " window, renderer " +
                      info.name + (d->vsyncOn                ? " with vsync"
                       : d->frameCapHz > 0 ? ", paced to " + std::to_string(d->frameCapHz) + " Hz"
                                           : ", uncapped"));
        }
        Application::SetKeepScreenOn(Application::keepScreenOn());
    }
    SDL_SetRenderDrawBlendMode(d->sdlRenderer, SDL_BLENDMODE_BLEND);
    d->drawer = std::make_unique<Renderer>(d->sdlRenderer, kReferenceWidth, kReferenceHeight);
    Input::SetTouchSupported(Device::Type() == DeviceType::Handheld);
    // Published last, so a failed Create leaves the earlier current display in place.
    currentDisplay = d.get();
    return d;
}

Display* Display::Current() { return currentDisplay; }

Display::~Display() { Release(); }

void Display::Shutdown() { Release(); }

// May run twice, from Shutdown and again from the destructor, so every handle is cleared after it
// is freed. Once it has run there is no drawer, and nothing may be drawn any more.
void Display::Release() {
    if (currentDisplay == this) currentDisplay = nullptr;
    // The Renderer goes first so that textures released later know their SDL textures are gone.
    drawer.reset();
    // The renderer goes before the surface or window it draws into.
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    sdlRenderer = nullptr;
    if (frameSurface) SDL_FreeSurface(frameSurface);
    frameSurface = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo = false;
}

Vector2 Display::windowSize() const {
    if (!window) return {};
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

uint32_t Display::windowId() const { return window ? SDL_GetWindowID(window) : 0; }

void Display::SetFullScreen(bool on) {
    // The flag changes only after SDL has accepted the switch, so a failed attempt can be repeated
    // instead of being taken for a mode already set.
    if (!window || on == isFullScreen) return;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Display: cannot switch full screen: ") + SDL_GetError());
        return;
    }
    isFullScreen = on;
}

// The top logical row 0 becomes 1919.5 and the bottom row 1919 becomes 0.5.
Vector2 Display::ToReference(float logicalX, float logicalY) const {
    // Pixel centres, y flipped to grow upwards.
    return {logicalX + 0.5f, static_cast<float>(kReferenceHeight) - logicalY - 0.5f};
}

void Display::PollEvents() {
    if (!window) return;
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
            // SDL also reports RESTORED when a maximised window returns to its normal size. The
            // minimised flag makes sure that only a restore following a minimise lifts the pause.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                minimised = true;
                App::SetApplicationPaused(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimised) {
                minimised = false;
                App::SetApplicationPaused(false);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key gives one press and one release, and holding
            // F11 does not flip the mode back and forth.
            if (e.key.repeat) break;
            KeyCode k;
            if (!MapKey(e.key.keysym.sym, k)) break;
            const bool down = e.type == SDL_KEYDOWN;
            Input::InjectKey(k, down);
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
            // preciseY keeps the fractions of a step that touchpads send. SDL marks reversed
            // scrolling as FLIPPED, and negating it gives the same sign for both settings: a
            // flipped -0.5 is injected as 0.5.
            float steps = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (steps != 0.0f) Input::InjectWheel(steps);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates arrive normalised over the letterboxed reference area.
            const Vector2 p{e.tfinger.x * kReferenceWidth, (1.0f - e.tfinger.y) * kReferenceHeight};
            // A finger at (0.25, 0.25) lands at (270, 1440), because y is turned to grow upwards.
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            Input::InjectTouch(static_cast<int>(e.tfinger.fingerId), phase, p);
            break;
        }
        default: break;
    }
}

// Layouts are updated first so that the canvases are drawn with current positions. Without a main
// camera the world is skipped and the canvases are drawn over black. The final flush makes SDL
// carry out its queued commands; headless readers look straight into the surface and would
// otherwise miss them.
void Display::DrawFrame() {
    Canvas::UpdateLayouts();
    drawer->ResetStats();
    Camera* cam = Camera::main();
    drawer->BeginFrame(cam ? cam->backgroundColor : Color::black());
    if (cam) SpriteRenderer::DrawAll(*drawer, *cam);
    Canvas::DrawAll(*drawer);
    SDL_RenderFlush(sdlRenderer);
    ++frames;
    stale = false;
}

void Display::Render() {
    // Skipped frames only mark the picture as out of date. The first readback after that draws it,
    // and further readbacks before the next Render reuse the same drawing.
    if (!drawEveryFrame) {
        stale = true;
        return;
    }
    DrawFrame();
    if (!window) return;
    SDL_RenderPresent(sdlRenderer);
    Pace();
}

void Display::Pace() {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 now = SDL_GetPerformanceCounter();
    // Sleeps away the rest of the frame time, except on the first frame, which has no earlier
    // present to measure from. At 10,000,000 ticks a second and 60 Hz a frame is 166,666 ticks;
    // after 100,000 spent, the delay is 6 ms, rounded down.
    if (!vsyncOn && frameCapHz > 0 && lastPresent != 0) {
        const Uint64 frameTicks = freq / static_cast<Uint64>(frameCapHz);
        const Uint64 spent = now - lastPresent;
        if (spent < frameTicks) SDL_Delay(static_cast<Uint32>((frameTicks - spent) * 1000 / freq));
    }
    // Read again after the delay, so that the sleep is not counted as work of the next frame.
    lastPresent = SDL_GetPerformanceCounter();
}

// In a 1000x960 output the scale is 0.5 and the logical viewport starts at x 460, so the area read
// is 540x960 starting at pixel 230. On success the caller owns the surface and must free it; on
// failure out is null.
bool Display::ReadViewport(SDL_Surface*& out) {
    // The letterboxed area in output pixels: the logical viewport times the scale.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdlRenderer, &sx, &sy);
    SDL_Rect vp{};
    SDL_RenderGetViewport(sdlRenderer, &vp);
    const SDL_Rect area{static_cast<int>(std::lround(vp.x * sx)), static_cast<int>(std::lround(vp.y * sy)),
                        std::max(1, static_cast<int>(std::lround(kReferenceWidth * sx))),
                        std::max(1, static_cast<int>(std::lround(kReferenceHeight * sy)))};
    out = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return false;
    if (SDL_RenderReadPixels(sdlRenderer, &area, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
        Log::Error(std::string("Display: cannot read the frame back: ") + SDL_GetError());
        SDL_FreeSurface(out);
        out = nullptr;
        return false;
    }
    return true;
}

bool Display::Screenshot(const std::string& pngPath) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(pngPath).parent_path();
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed save below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    SDL_Surface* shot = nullptr;
    bool owned = false;
    if (!window) {
        if (stale) DrawFrame();
        // Borrowed from the display, so owned stays false and the surface is not freed here.
        shot = frameSurface;
    } else {
        // A presented back buffer is undefined: draw the frame again and read it before presenting.
        DrawFrame();
        if (!ReadViewport(shot)) return false;
        owned = true;
    }
    const bool ok = IMG_SavePNG(shot, pngPath.c_str()) == 0;
    if (!ok) Log::Error("Display: cannot write screenshot '" + pngPath + "': " + IMG_GetError());
    if (owned) SDL_FreeSurface(shot);
    return ok;
}

Color Display::ReadPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kReferenceWidth || y >= kReferenceHeight) return Color::clear();
    auto colour = [](const SDL_Surface* s, int px, int py) {
        // Both surfaces read here are ARGB8888, hence four bytes a pixel. Rows are stepped by
        // pitch, which may be wider than the visible pixels.
        const Uint32 pixel = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
        return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    };
    if (!window) {
        if (stale) DrawFrame();
        return colour(frameSurface, x, kReferenceHeight - 1 - y);
    }
    // In a window each call draws and copies the whole frame, which is costly in a loop over many
    // pixels.
    DrawFrame();
    SDL_Surface* shot = nullptr;
    if (!ReadViewport(shot)) return Color::clear();
    // Scales the reference pixel to the size of the copy and flips y, as surface rows run
    // downwards. In a 540x960 copy, (200, 100) reads column 100 and row 1819 * 960 / 1920 = 909.
    const int px = std::min(shot->w - 1, x * shot->w / kReferenceWidth);
    const int py = std::min(shot->h - 1, (kReferenceHeight - 1 - y) * shot->h / kReferenceHeight);
    const Color c = colour(shot, px, py);
    SDL_FreeSurface(shot);
    return c;
}

// Without a display this is false, and the setter below does nothing.
bool Screen::fullScreen() { return Display::Current() && Display::Current()->fullScreen(); }

void Screen::SetFullScreen(bool on) {
    if (Display* d = Display::Current()) d->SetFullScreen(on);
}

}  // namespace engine
