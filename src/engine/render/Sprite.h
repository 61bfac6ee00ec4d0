// A region of a picture with a pivot and a pixels-per-unit scale: what sprite renderers and
// images show.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
public:
    // `rect` is in the texture's natural pixels, origin at its lower-left corner; `pivot` is 0..1
    // across the rect from its lower-left corner.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);
    // The whole texture, pivot at its centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);
    // The whole picture at path (under Application::dataPath() unless absolute), cached per path and scale.
    static std::shared_ptr<Sprite> Load(const std::string& path, float pixelsPerUnit = 100.0f);
    // Forgets the cached sprites (tests).
    static void ClearCache();

    const std::shared_ptr<Texture>& texture() const { return tex; }
    const std::string& name() const { return spriteName; }
    void SetName(std::string n) { spriteName = std::move(n); }
    Rect rect() const { return region; }
    Vector2 pivot() const { return pivotPoint; }
    float pixelsPerUnit() const { return ppu; }
    // Size in world units.
    Vector2 worldSize() const { return {region.width / ppu, region.height / ppu}; }
    bool isPlaceholder() const { return tex && tex->isPlaceholder(); }

    // Binds the texture for drawing at `drawScale` device pixels per natural pixel and gives the
    // source rectangle in texels.
    SDL_Texture* Bind(Renderer& renderer, float drawScale, TexelRect& src) const;

private:
    Sprite() = default;
    std::shared_ptr<Texture> tex;
    std::string spriteName;
    Rect region;
    Vector2 pivotPoint{0.5f, 0.5f};
    float ppu = 100.0f;
};

}  // namespace engine
