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

#include "engine/App.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

struct SDL_Window;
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
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;

    // A display, or none (with a log line saying why) when SDL cannot give one.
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

    bool headless() const { return !window; }
    Renderer& renderer() { return *drawer; }
    bool vsync() const { return vsyncOn; }
    const RenderStats& lastFrameStats() const { return drawer->stats(); }
    // Frames drawn so far (a headless display skips the frames nobody looks at).
    int framesDrawn() const { return frames; }
    // Window size in screen coordinates (0×0 headless).
    Vector2 windowSize() const;
    // SDL's id of the window (0 headless), as carried by its events.
    uint32_t windowId() const;
    void SetFullScreen(bool on);
    bool fullScreen() const { return isFullScreen; }
    void ToggleFullScreen() { SetFullScreen(!isFullScreen); }

private:
    Display() = default;
    void Release();
    Vector2 ToReference(float logicalX, float logicalY) const;
    bool ReadViewport(SDL_Surface*& out);
    void Pace();

    SDL_Window* window = nullptr;
    SDL_Surface* frameSurface = nullptr;  // headless target
    struct SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<Renderer> drawer;
    bool ownsVideo = false;
    int frameCapHz = 60;
    bool drawEveryFrame = true;
    bool stale = true;  // the scene may have changed since the frame was last drawn
    bool vsyncOn = false;
    bool isFullScreen = false;
    bool minimised = false;
    int frames = 0;
    uint64_t lastPresent = 0;
};

// The screen as the game sees it: always the reference resolution.
class Screen {
public:
    static int width() { return Display::kReferenceWidth; }
    static int height() { return Display::kReferenceHeight; }
    static bool fullScreen();
    static void SetFullScreen(bool on);
};

}  // namespace engine
