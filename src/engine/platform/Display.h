// The window (or, headless, an offscreen frame), its renderer and its events.
//
// Everything is drawn in reference pixels: a portrait 1080×1920 frame with the origin at the
// bottom left. A window shows that frame letterboxed at whatever size the window has (never
// stretched); headless runs draw it with SDL's software renderer into a 1080×1920 surface, so
// screenshots work without any video driver.
//
// As a subsystem: PollEvents turns SDL events into Input state (mouse, wheel, touches with
// finger ids and phases in reference pixels, Esc and the Android back button as KeyCode::Escape,
// F11 also toggles full screen), a window close into App::RequestQuit and going to the background
// into App::SetApplicationPaused. Render draws the world as the main camera sees it, then every
// canvas on top, and presents (with vsync in a window, or paced to 60 Hz when vsync is missing).
#pragma once

#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

struct DisplayOptions {
    // No window: an offscreen 1080×1920 frame (the headless runner, tests, benchmarks).
    bool headless = false;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string title = "Shadow Riser";
    // In a window: SDL's software renderer instead of an accelerated one.
    bool software = false;
    bool vsync = true;
    // Frames a second a window is held to when vsync is missing; 0 leaves it uncapped (benchmarks).
    int frameCapHz = 60;
    // Headless: draw at every frame's render step. Off by default, so simulations run at full
    // speed; Screenshot and ReadPixel then draw the current scene when they are called.
    bool drawHeadlessFrames = false;
};

class Display : public Subsystem {
public:
    static constexpr int kReferenceWidth = Screen::kReferenceWidth;
    static constexpr int kReferenceHeight = Screen::kReferenceHeight;
    // Time a frame spends at most on pictures put off under a cover (one picture at the least).
    static constexpr double kDeferredLoadMs = 4.0;

    // A display, or none (with a log line saying why) when SDL cannot give one: the offscreen
    // frame when headless, else the platform's window backend.
    static std::unique_ptr<Display> Create(const DisplayOptions& options);
    // The display made last and not yet destroyed, or none.
    static Display* Current();
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    const char* Name() const override { return "Display"; }
    void PollEvents() override;
    void Render() override;
    void Shutdown() override;

    // Turns one SDL event into input or app state (PollEvents calls it for each event).
    void HandleEvent(const SDL_Event& event);
    // Draws the current scene into the frame now, without presenting it.
    void DrawFrame();
    // Writes the current frame as PNG (parent folders are created). A window gives its
    // letterboxed area at the window's size.
    bool Screenshot(const std::string& pngPath);
    // Colour of one reference pixel of the current frame (origin bottom-left); clear outside.
    Color ReadPixel(int x, int y);

    // True for the offscreen frame: nothing is presented and there are no device events.
    virtual bool headless() const = 0;
    Renderer& renderer() { return *drawer; }
    bool vsync() const { return vsyncOn; }
    const RenderStats& lastFrameStats() const { return drawer->stats(); }
    // Frames drawn so far (a headless display skips the frames nobody looks at).
    int framesDrawn() const { return frames; }
    // Window size in screen coordinates (0×0 headless).
    virtual Vector2 windowSize() const { return {}; }
    // SDL's id of the window (0 headless), as carried by its events.
    virtual uint32_t windowId() const { return 0; }
    virtual void SetFullScreen(bool /*on*/) {}
    bool fullScreen() const { return isFullScreen; }
    void ToggleFullScreen() { SetFullScreen(!isFullScreen); }

protected:
    explicit Display(const DisplayOptions& options);
    // Takes the SDL renderer the backend made and starts drawing with it.
    void Attach(SDL_Renderer* sdl);
    // Ends drawing and destroys the renderer; a backend calls it before it frees its target.
    void ReleaseRenderer();
    SDL_Renderer* sdl() const { return sdlRenderer; }
    bool stale() const { return isStale; }
    // Backend: shows the drawn frame.
    virtual void Present() = 0;
    // Backend: the current frame as a surface of its letterboxed area; owned means the caller
    // frees it. Null when it cannot be read (logged).
    virtual SDL_Surface* CaptureFrame(bool& owned) = 0;
    // Backend: frees what it made (window or frame surface); called by Shutdown and the destructor.
    virtual void ReleaseTarget() = 0;

    bool vsyncOn = false;
    bool isFullScreen = false;

private:
    void Release();

    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<Renderer> drawer;
    bool drawEveryFrame = true;
    bool isStale = true;  // the scene may have changed since the frame was last drawn
    bool minimised = false;
    int frames = 0;
};

// The backends, each in a file of its own; a platform brings its window backend.
std::unique_ptr<Display> MakeOffscreenDisplay(const DisplayOptions& options);
std::unique_ptr<Display> MakeWindowDisplay(const DisplayOptions& options);

}  // namespace engine
