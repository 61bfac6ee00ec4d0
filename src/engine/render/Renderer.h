// Drawing on an SDL renderer in reference pixels: 1080×1920, origin at the bottom left, y up.
// The display owns the one live renderer; sprites, images and labels draw through it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// An axis-aligned rectangle; (x, y) is its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr bool operator==(const Rect&) const = default;
    // Edges included on the low side, excluded on the high side, so neighbours never share a point.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool Overlaps(const Rect& o) const {
        return o.x < x + width && x < o.x + o.width && o.y < y + height && y < o.y + o.height;
    }
    // The common part; zero-sized when they do not overlap.
    static Rect Intersect(const Rect& a, const Rect& b);
    // The largest rectangle of width / height `aspect` centred inside this one (itself for a
    // rectangle without height or an aspect that is not positive).
    constexpr Rect FitAspect(float aspect) const {
        if (height <= 0 || !(aspect > 0)) return *this;
        if (width / height > aspect) {
            const float w = height * aspect;
            return {x + (width - w) * 0.5f, y, w, height};
        }
        const float h = width / aspect;
        return {x, y + (height - h) * 0.5f, width, h};
    }
    static Rect MinMax(Vector2 lo, Vector2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
};

// A textured rectangle on screen: its centre and the two edge vectors (full width and full height),
// in reference pixels. A mirrored quad has axes of negative orientation.
struct ScreenQuad {
    Vector2 center;
    Vector2 axisX;
    Vector2 axisY;
    // The quad that `m` makes of the local rectangle `r`.
    static ScreenQuad FromRect(const Affine& m, const Rect& r);
    Rect Bounds() const;
};

// A point of a textured polygon: position in reference pixels, texture coordinates 0..1 (v down).
struct TexturedPoint {
    Vector2 position;
    Vector2 uv;
};

// Source rectangle inside an SDL texture, in texel units (y down, as SDL wants).
struct TexelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct RenderStats {
    int drawCalls = 0;
    int rotatedCalls = 0;
    int culled = 0;
    int covered = 0;  // draws left out under an opaque cover
};

class Renderer {
public:
    Renderer(SDL_Renderer* sdlRenderer, int referenceWidth, int referenceHeight);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The live renderer, or none before a display exists.
    static Renderer* Current();
    // Identifies this renderer among all made in the process; textures made for a dead one are stale.
    uint64_t id() const { return rendererId; }
    // Id of the live renderer (0 when none).
    static uint64_t CurrentId();

    SDL_Renderer* sdl() const { return renderer; }
    int width() const { return refWidth; }
    int height() const { return refHeight; }
    // Device pixels per reference pixel (the letterbox scale of a window; 1 headless).
    float outputScale() const;
    int maxTextureSize() const { return maxTexture; }
    // A 1×1 white texture for solid fills.
    SDL_Texture* whiteTexture() const { return white; }

    // Clears the whole target to black and the reference area to `background`.
    void BeginFrame(Color background);
    // Draws a texture region over a quad, tinted by `color` (alpha included).
    void Draw(SDL_Texture* texture, const TexelRect& src, const ScreenQuad& quad, Color color);
    void Fill(const ScreenQuad& quad, Color color);
    // A triangle fan: points[0] is the hub, the others run round it.
    void DrawFan(SDL_Texture* texture, const TexturedPoint* points, int count, Color color);

    // Clipping to a screen rectangle (reference pixels); nested clips intersect.
    void PushClip(const Rect& r);
    void PopClip();
    bool clipping() const { return !clips.empty(); }
    Rect clipRect() const;

    // While set, draws do nothing: what they would draw lies under an opaque cover (see
    // Canvas::CollectFrame), and pictures not yet made for them are put off (Texture::LoadDeferred).
    void SetCovered(bool covered) { coveredDraws = covered; }
    bool covered() const { return coveredDraws; }

    const RenderStats& stats() const { return frameStats; }
    void ResetStats() { frameStats = {}; }

private:
    void ApplyClip();
    bool Visible(const ScreenQuad& quad);

    SDL_Renderer* renderer;
    int refWidth;
    int refHeight;
    int maxTexture = 4096;
    uint64_t rendererId;
    SDL_Texture* white = nullptr;
    std::vector<Rect> clips;
    RenderStats frameStats;
    bool coveredDraws = false;
};

}  // namespace engine
