// Draws a sprite with its object's world transform (position, z rotation, scale; a negative x
// scale mirrors it).
//
// Draw order of the world: sortingLayer, then sortingOrder (both ascending: higher is drawn later,
// so on top), then creation order of the renderers. Creation order makes ties stable from frame to
// frame and run to run. The whole world is drawn before any canvas.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera;

// Sorting layers: any integer works; these name the ones the engine's users share.
struct SortingLayer {
    static constexpr int Background = -100;
    static constexpr int Default = 0;
    static constexpr int Foreground = 100;
};

class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    int sortingLayer = SortingLayer::Default;

    // World-space bounds of the drawn sprite (zero-sized without a sprite).
    Rect bounds() const;
    // The sprite's quad on screen for this camera.
    ScreenQuad ScreenQuadFor(const Camera& camera) const;

    // Every enabled renderer on an active object, in draw order.
    static std::vector<SpriteRenderer*> InDrawOrder();
    // Draws the world as `camera` sees it.
    static void DrawAll(Renderer& renderer, const Camera& camera);

    void OnEnable() override;
    void OnDisable() override;
    ~SpriteRenderer() override;

private:
    Affine LocalQuad(Rect& local) const;
    // Place in the list of enabled renderers (none: not in it); pooled sprites come and go
    // every frame, and the draw order comes from the sort alone.
    static constexpr size_t kNotListed = static_cast<size_t>(-1);
    size_t listIndex = kNotListed;
};

}  // namespace engine
