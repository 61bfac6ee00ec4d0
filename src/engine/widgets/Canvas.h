// The root of a widget tree, drawn over the world in reference pixels.
//
// A canvas keeps its own object sized to the screen (1080×1920, pivot at the centre) and, in the
// default camera mode, placed where the main camera looks and scaled to world units, so a widget's
// Transform position is a world position: a bar placed at an enemy's world position shows over
// that enemy. In overlay mode world coordinates of widgets are screen pixels.
//
// Drawing: the world first, then the root canvases in ascending sortingOrder (ties by creation),
// each in hierarchy order (parent before children, children in sibling order), so later siblings
// cover earlier ones. Inactive objects and disabled graphics are skipped; a RectMask2D clips its
// descendants to its rect. Hit testing walks the same list from the top down. Whatever lies under
// an opaque graphic that fills the whole screen (a loading screen's backdrop) is left out.
#pragma once

#include <vector>

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace engine {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// One graphic in draw order with everything needed to draw or hit-test it.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    Affine localToScreen;
    bool clipped = false;
    Rect clip;
};

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    int sortingOrder = 0;
    // The camera a camera-mode canvas follows; none means the main camera.
    Handle<Camera> worldCamera;

    // A canvas that no other canvas holds.
    bool isRootCanvas() const;
    // World space to reference pixels for widgets under this canvas.
    Affine ScreenFromWorld() const;
    // Places and scales the canvas object for its render mode.
    void FollowCamera();

    // Root canvases, in draw order.
    static std::vector<Canvas*> RootCanvasesInOrder();
    // Places every root canvas and lays out its active widgets: the event system does it before
    // hit testing, the display before drawing. Positions read between passes are already right
    // for widgets moved through their setters; call it before reading widget positions of
    // objects that were re-parented since (a state dump, say).
    static void UpdateLayouts();
    // Every graphic of every root canvas, bottom first.
    static void CollectGraphics(std::vector<UIDrawItem>& out);
    // Collects the frame's graphics and finds the top-most one that hides the whole reference
    // area (Graphic::CoversScreen); true when there is one: the world and every graphic under it
    // need not be drawn.
    static bool CollectFrame(Renderer& renderer);
    // Draws what CollectFrame collected (collecting first when it was not called): the graphics
    // under the cover with the renderer covered, the rest as usual.
    static void DrawAll(Renderer& renderer);
    // World to screen for any object: its root canvas's mapping, else the main camera's.
    static Affine ScreenFromWorldFor(const Transform* t);
    // Graphics drawn in the last frame.
    static int drawnLastFrame();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

private:
    Camera* CameraToFollow() const;
    void CollectFrom(std::vector<UIDrawItem>& out) const;
};

}  // namespace engine
