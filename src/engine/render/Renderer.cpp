/*
 * Puts textured quads, solid fills and triangle fans on an SDL target, turning y-up reference
 * coordinates into SDL's y-down ones at the last step. The draws share a clip stack, a covered
 * flag and a set of counters: a covered draw is only counted, and quads are also culled against
 * the reference area and the current clip. BeginFrame empties the stack and drops the flag, so it
 * has to run before a frame's clips and cover are set; the counters run on until ResetStats.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

Renderer* liveRenderer = nullptr;
// Starts at 1 so that CurrentId can return 0 for "no live renderer".
uint64_t nextRendererId = 1;

// Rounds to the nearest step instead of truncating: 0.5 becomes 127.5 and then 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

// Rectangles that merely touch count as apart: 0..10 and 10..20 give x0 = x1 = 10 and so a zero
// size. Intersecting that result again stays empty, which nested clips rely on.
Rect Rect::Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The centre is mapped as a point and the two full edges as vectors, so turning, skew and
// mirroring all survive in the axes.
ScreenQuad ScreenQuad::FromRect(const Affine& m, const Rect& r) {
    const Vector3 c = m.Apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
    const Vector3 ax = m.ApplyVector({r.width, 0, 0});
    const Vector3 ay = m.ApplyVector({0, r.height, 0});
    return {{c.x, c.y}, {ax.x, ax.y}, {ay.x, ay.y}};
}

// Half the sum of the axes' absolute parts reaches the furthest corner whatever the orientation. A
// 100×100 quad turned by 45° has axes of about (70.7, 70.7) and (-70.7, 70.7), which gives bounds
// 141.4 wide and high.
Rect ScreenQuad::Bounds() const {
    const float hx = (std::fabs(axisX.x) + std::fabs(axisY.x)) * 0.5f;
    const float hy = (std::fabs(axisX.y) + std::fabs(axisY.y)) * 0.5f;
    return {center.x - hx, center.y - hy, hx * 2, hy * 2};
}

// The SDL renderer is borrowed, not owned: the destructor leaves it alone. The newest Renderer
// made becomes the live one.
Renderer::Renderer(SDL_Renderer* sdlRenderer, int referenceWidth, int referenceHeight)
    : renderer(sdlRenderer), refWidth(referenceWidth), refHeight(referenceHeight), rendererId(nextRendererId++) {
    SDL_RendererInfo info{};
    // With no width limit reported, maxTexture keeps its default of 4096. A missing height limit
    // counts as 16384, so the width alone decides up to that size.
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0)
        maxTexture = std::min(info.max_texture_width, info.max_texture_height > 0 ? info.max_texture_height : 1 << 14);
    white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white) {
        const Uint32 pixel = 0xffffffffu;
        SDL_UpdateTexture(white, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    } else {
        // Drawing goes on without the texture: upright fills don't use it, while turned fills are
        // dropped by Draw's null check.
        Log::Error(std::string("Renderer: cannot make the fill texture: ") + SDL_GetError());
    }
    liveRenderer = this;
}

Renderer::~Renderer() {
    if (white) SDL_DestroyTexture(white);
    // A newer renderer may already have taken the place, and must stay the live one.
    if (liveRenderer == this) liveRenderer = nullptr;
}

Renderer* Renderer::Current() { return liveRenderer; }
uint64_t Renderer::CurrentId() { return liveRenderer ? liveRenderer->rendererId : 0; }

// Takes the smaller of the two axis scales when they differ.
float Renderer::outputScale() const {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    return std::min(sx, sy);
}

void Renderer::BeginFrame(Color background) {
    clips.clear();
    coveredDraws = false;
    // A clip left over from the last frame would cut the background fill below.
    SDL_RenderSetClipRect(renderer, nullptr);
    // The background must replace what is there, not mix with it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // Only a letterboxed window has bars outside the reference area: black bars, then the
    // background over the reference area. Without bars one clear does both.
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    // Bars at the sides shift the viewport in x, bars above and below shift it in y.
    const bool bars = logicalW != 0 && (viewport.x != 0 || viewport.y != 0);
    if (bars) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_SetRenderDrawColor(renderer, ToByte(background.r), ToByte(background.g), ToByte(background.b), 255);
    if (bars) {
        const SDL_Rect all{0, 0, refWidth, refHeight};
        SDL_RenderFillRect(renderer, &all);
    } else {
        SDL_RenderClear(renderer);
    }
    // Fill relies on this mode for its alpha, since SDL_RenderFillRectF blends by the renderer's
    // draw mode.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Counts each refusal in the stats, so it should be asked once per draw. The top clip is enough to
// test against, because PushClip stores it already cut by the ones below it.
bool Renderer::Visible(const ScreenQuad& quad) {
    if (coveredDraws) {
        ++frameStats.covered;
        return false;
    }
    const Rect bounds = quad.Bounds();
    if (bounds.width < 0.01f || bounds.height < 0.01f ||
        !bounds.Overlaps({0, 0, static_cast<float>(refWidth), static_cast<float>(refHeight)}) ||
        (clipping() && !bounds.Overlaps(clips.back()))) {
        ++frameStats.culled;
        return false;
    }
    return true;
}

void Renderer::Draw(SDL_Texture* texture, const TexelRect& src, const ScreenQuad& quad, Color color) {
    if (coveredDraws) {
        ++frameStats.covered;
        return;
    }
    if (!texture || color.a <= 0.0f) return;
    const float w = std::hypot(quad.axisX.x, quad.axisX.y);
    const float h = std::hypot(quad.axisY.x, quad.axisY.y);
    // The side lengths are tested apart from the bounds: a quad squashed to a line but lying at
    // 45° still has large bounds.
    if (w < 0.01f || h < 0.01f || !Visible(quad)) return;
    // Texture x runs along axisX and texture up along axisY. A mirrored quad is drawn as a
    // horizontal flip, with the rotation taken from its up axis.
    const float cross = quad.axisX.x * quad.axisY.y - quad.axisX.y * quad.axisY.x;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    float angle;  // counter-clockwise, radians, y up
    // The sign of the cross product tells a mirrored quad. With axisX = (-w, 0) and axisY = (0, h)
    // it is negative, the up axis gives angle 0, and a plain flipped copy is enough. With axisY =
    // (0, -h) instead of a reversed axisX the angle is 180°, so the quad goes as triangles.
    if (cross >= 0) {
        angle = std::atan2(quad.axisX.y, quad.axisX.x);
    } else {
        angle = std::atan2(-quad.axisY.x, quad.axisY.y);
        flip = SDL_FLIP_HORIZONTAL;
    }
    const double degrees = -static_cast<double>(angle) * kRad2Deg;
    ++frameStats.drawCalls;
    if (std::fabs(degrees) >= 0.01) {
        // Turned quads go as two textured triangles: SDL's software renderer would otherwise
        // build a rotated copy of the texture for every call.
        ++frameStats.rotatedCalls;
        int tw = 1, th = 1;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
        // SDL_RenderGeometry wants texture coordinates as fractions of the texture's real size,
        // not texels.
        const float u0 = src.x / static_cast<float>(tw), u1 = (src.x + src.w) / static_cast<float>(tw);
        const float v0 = src.y / static_cast<float>(th), v1 = (src.y + src.h) / static_cast<float>(th);
        const Vector2 hx = quad.axisX * 0.5f, hy = quad.axisY * 0.5f;
        const float H = static_cast<float>(refHeight);
        // sx and sy are -1 or 1 and pick a corner along the half axes. A mirrored quad needs no
        // flip here, as its axes already carry the mirroring. The upper corners take v0 because v
        // runs down.
        auto corner = [&](float sx, float sy, float u, float v) {
            const Vector2 p = quad.center + hx * sx + hy * sy;
            return SDL_Vertex{{p.x, H - p.y}, c, {u, v}};
        };
        const SDL_Vertex verts[4] = {corner(-1, 1, u0, v0), corner(1, 1, u1, v0), corner(1, -1, u1, v1), corner(-1, -1, u0, v1)};
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, verts, 4, indices, 6);
        return;
    }
    // Colour and alpha modulation stay on the texture after the call, so they are set before every
    // copy.
    SDL_SetTextureColorMod(texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(color.a));
    // SDL_RenderCopyF takes whole source texels; a region that rounds to nothing still gets one.
    const SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                     std::max(1, static_cast<int>(std::lround(src.w))), std::max(1, static_cast<int>(std::lround(src.h)))};
    // The top edge measured from above: with a height of 1920, a centre at y 1900 and h = 40, it
    // is 1920 - 1900 - 20 = 0.
    const SDL_FRect d{quad.center.x - w * 0.5f, (static_cast<float>(refHeight) - quad.center.y) - h * 0.5f, w, h};
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer, texture, &s, &d);
    else
        SDL_RenderCopyExF(renderer, texture, &s, &d, 0.0, nullptr, flip);
}

void Renderer::Fill(const ScreenQuad& quad, Color color) {
    if (color.a <= 0.0f) return;
    // Mirrored quads count as upright too, since a solid colour looks the same flipped. A quarter
    // turn doesn't, and takes the textured way.
    const bool upright = std::fabs(quad.axisX.y) < 1e-4f && std::fabs(quad.axisY.x) < 1e-4f;
    if (!upright) {
        // Draw makes its own visibility test; calling Visible before this branch would count a
        // refused quad twice.
        Draw(white, {0, 0, 1, 1}, quad, color);
        return;
    }
    if (!Visible(quad)) return;
    // A stretched 1x1 texture would take SDL's slowest blitter in software; a rectangle fill
    // blends at full speed everywhere.
    const Rect b = quad.Bounds();
    const SDL_FRect r{b.x, static_cast<float>(refHeight) - b.yMax(), b.width, b.height};
    SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    ++frameStats.drawCalls;
    SDL_RenderFillRectF(renderer, &r);
}

// Unlike Draw, this does no culling of its own: points outside the reference area are still
// submitted. Fewer than three points draw nothing.
void Renderer::DrawFan(SDL_Texture* texture, const TexturedPoint* points, int count, Color color) {
    if (coveredDraws) {
        ++frameStats.covered;
        return;
    }
    if (!texture || count < 3 || color.a <= 0.0f) return;
    std::vector<SDL_Vertex> verts(static_cast<size_t>(count));
    const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (int i = 0; i < count; ++i)
        verts[static_cast<size_t>(i)] = {{points[i].position.x, static_cast<float>(refHeight) - points[i].position.y},
                                         c,
                                         {points[i].uv.x, points[i].uv.y}};
    std::vector<int> indices;
    // A fan of n points has n - 2 triangles: five points give (0,1,2), (0,2,3) and (0,3,4), nine
    // indices.
    indices.reserve(static_cast<size_t>(count - 2) * 3);
    for (int i = 1; i + 1 < count; ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    // Removes the modulation an earlier Draw may have left on this texture; the tint here is
    // carried by the vertices.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ++frameStats.drawCalls;
    SDL_RenderGeometry(renderer, texture, verts.data(), count, indices.data(), static_cast<int>(indices.size()));
}

// Each entry holds the full intersection so far, so PopClip can restore the outer clip without
// computing it again.
void Renderer::PushClip(const Rect& r) {
    clips.push_back(clips.empty() ? r : Rect::Intersect(clips.back(), r));
    ApplyClip();
}

// A pop on an empty stack is harmless and leaves clipping off.
void Renderer::PopClip() {
    if (!clips.empty()) clips.pop_back();
    ApplyClip();
}

Rect Renderer::clipRect() const {
    return clips.empty() ? Rect{0, 0, static_cast<float>(refWidth), static_cast<float>(refHeight)} : clips.back();
}

void Renderer::ApplyClip() {
    if (clips.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const Rect& r = clips.back();
    // Outward rounding: a clip never eats a pixel that its rectangle touches.
    const int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.xMax()));
    // The upper edge in y-up terms becomes SDL's smaller y. With a height of 1920, a clip from
    // 100.5 to 150.5 covers rows 1769 up to 1820, 51 in all.
    const int y0 = static_cast<int>(std::floor(static_cast<float>(refHeight) - r.yMax()));
    const int y1 = static_cast<int>(std::ceil(static_cast<float>(refHeight) - r.y));
    // SDL reads an empty clip rectangle as "no clipping": keep one pixel off screen instead.
    SDL_Rect s{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (s.w == 0 || s.h == 0) s = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer, &s);
}

}  // namespace engine
