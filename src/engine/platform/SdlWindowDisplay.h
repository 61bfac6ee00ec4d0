// What the display backends on an SDL window share (the desktop window, the page's canvas): the
// window and the video subsystem they started, its size and id, full screen, reading the
// letterboxed frame back, and the release in the right order.
#pragma once

#include "engine/platform/Display.h"

struct SDL_Window;

namespace engine {

class SdlWindowDisplay : public Display {
public:
    ~SdlWindowDisplay() override;

    bool headless() const override { return false; }
    Vector2 windowSize() const override;
    uint32_t windowId() const override;
    void SetFullScreen(bool on) override;

protected:
    explicit SdlWindowDisplay(const DisplayOptions& options) : Display(options) {}
    // Starts SDL's video; false (logged after `failure`) when it cannot.
    bool StartVideo(const char* failure);
    // A presented back buffer is undefined: the frame is drawn again and read before presenting.
    SDL_Surface* CaptureFrame(bool& owned) override;
    void ReleaseTarget() override;

    SDL_Window* window = nullptr;

private:
    bool ownsVideo = false;
};

}  // namespace engine
