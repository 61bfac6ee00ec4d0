// Where the ad layer lives in the world: a component on an object that survives scene loads. It
// runs the backends' posted steps from the frame loop (so every ad event arrives on the main
// thread) and holds the canvas the desktop ads are drawn on, above every other canvas.
#pragma once

#include <functional>

#include "core/Singleton.h"
#include "engine/widgets/Canvas.h"

class AdHost : public ComponentSingleton<AdHost> {
public:
    // Draw order of the ads canvas: above the game's canvases and popups.
    static constexpr int kCanvasOrder = 10000;

    // Registration; the object survives scene loads.
    void Init() override;
    // Runs fn on the main thread after `seconds` of real time (0: the next frame).
    void Post(float seconds, std::function<void()> fn);
    // The ads canvas, made on first use.
    engine::Transform* OverlayCanvas();
    // Steps posted and not yet run.
    int PendingSteps() const { return pending; }

private:
    engine::Routine RunLater(float seconds, std::function<void()> fn);
    engine::Handle<engine::Canvas> canvas;
    int pending = 0;
};
