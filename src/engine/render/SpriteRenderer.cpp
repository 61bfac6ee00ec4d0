/*
 * Keeps a list of the enabled sprite renderers and draws them back to front for a camera. OnEnable
 * and OnDisable maintain the list, each renderer remembering its own slot; DrawAll takes a sorted
 * copy, skips what the camera can't show, and binds each remaining picture at the size it will
 * have on screen.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/core/Layers.h"

namespace engine {

namespace {

// Plain pointers that own nothing: a renderer has to leave the list before it dies, which the
// destructor sees to.
std::vector<SpriteRenderer*>& Enabled() {
    static std::vector<SpriteRenderer*> list;
    return list;
}

}  // namespace

void SpriteRenderer::OnEnable() {
    // A second enable must not list the renderer twice, or it would be drawn twice and one entry
    // would outlive it.
    if (listIndex != kNotListed) return;
    auto& list = Enabled();
    listIndex = list.size();
    list.push_back(this);
}

// The last renderer takes the leaving one's place.
void SpriteRenderer::OnDisable() {
    if (listIndex == kNotListed) return;
    auto& list = Enabled();
    SpriteRenderer* last = list.back();
    // With A, B, C listed and A leaving, C moves to slot 0 and B stays put, so removal takes
    // constant time. When the last one leaves, it is written over itself, which is why its own
    // index is reset at the end.
    list[listIndex] = last;
    last->listIndex = listIndex;
    list.pop_back();
    listIndex = kNotListed;
}

SpriteRenderer::~SpriteRenderer() { OnDisable(); }

// Needs a sprite; the callers check for one first. The rectangle is placed so that the pivot falls
// on the local origin: a 2×1 sprite with a centred pivot starts at (-1, -0.5).
Affine SpriteRenderer::LocalQuad(Rect& local) const {
    const Vector2 size = sprite->worldSize();
    const Vector2 pivot = sprite->pivot();
    local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    Affine m = transform()->LocalToWorld();
    // Flips mirror about the pivot, as a negative scale would.
    if (flipX)
        for (auto& row : m.m) row[0] = -row[0];
    if (flipY)
        for (auto& row : m.m) row[1] = -row[1];
    return m;
}

Rect SpriteRenderer::bounds() const {
    // Without a sprite there is no size, but the position is still given.
    if (!sprite) return {transform()->position().x, transform()->position().y, 0, 0};
    Rect local;
    const Affine m = LocalQuad(local);
    return ScreenQuad::FromRect(m, local).Bounds();
}

ScreenQuad SpriteRenderer::ScreenQuadFor(const Camera& camera) const {
    if (!sprite) return {};
    Rect local;
    const Affine m = camera.WorldToScreenMatrix() * LocalQuad(local);
    return ScreenQuad::FromRect(m, local);
}

// Removals shuffle the list, so its order means nothing; the instance ID settles ties and keeps
// equal sprites from swapping places between frames.
std::vector<SpriteRenderer*> SpriteRenderer::InDrawOrder() {
    std::vector<SpriteRenderer*> out;
    for (SpriteRenderer* r : Enabled())
        if (r->IsAlive() && r->isActiveAndEnabled() && r->sprite) out.push_back(r);
    std::sort(out.begin(), out.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

void SpriteRenderer::DrawAll(Renderer& renderer, const Camera& camera) {
    const Affine view = camera.WorldToScreenMatrix();
    const float out = renderer.outputScale();
    for (SpriteRenderer* r : InDrawOrder()) {
        if (!(Layers::Mask(r->gameObject()->layer()) & camera.cullingMask)) continue;
        if (r->color.a <= 0.0f) continue;
        Rect local;
        const Affine m = view * r->LocalQuad(local);
        const ScreenQuad quad = ScreenQuad::FromRect(m, local);
        // Off-screen sprites are skipped before their pictures are rasterised.
        if (!quad.Bounds().Overlaps({0, 0, static_cast<float>(renderer.width()), static_cast<float>(renderer.height())}))
            continue;
        const Rect region = r->sprite->rect();
        // Device pixels per natural pixel, from the taller side of the drawn quad.
        const float drawn = std::hypot(quad.axisY.x, quad.axisY.y) * out;
        TexelRect src;
        // A sprite 100 natural pixels tall, drawn 300 reference pixels tall at an output scale of
        // 0.5, asks for 150 / 100 = 1.5. The lower bound of 1 keeps a region thinner than a pixel
        // from blowing the scale up.
        SDL_Texture* tex = r->sprite->Bind(renderer, drawn / std::max(1.0f, region.height), src);
        renderer.Draw(tex, src, quad, r->color);
    }
}

}  // namespace engine
