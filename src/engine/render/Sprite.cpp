/*
 * Cuts a region out of a texture and gives it a pivot and a scale, replacing unusable input with a
 * default and, for a bad scale or region, an error in the log, so that callers always get a
 * sprite. Load goes through both Create overloads and keeps the result in a process-wide cache;
 * Bind later turns the region into texels for a draw.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The cache holds strong references, so a loaded sprite and its texture live until ClearCache. The
// scale is part of the key and is compared exactly.
std::map<std::pair<std::string, float>, std::shared_ptr<Sprite>>& Cache() {
    static std::map<std::pair<std::string, float>, std::shared_ptr<Sprite>> cache;
    return cache;
}

// Drops the folders and the last extension: "ui/icon.big.png" gives "icon.big". A leading dot is
// no extension, so ".icon" stays whole.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    std::shared_ptr<Sprite> s(new Sprite());
    if (!texture) texture = Texture::CreatePlaceholder("(no texture)");
    // Written as a negation so that NaN is caught as well.
    if (!(pixelsPerUnit > 0.0f)) {
        Log::Error("Sprite '" + texture->name() + "': pixels per unit must be positive; using 100");
        pixelsPerUnit = 100.0f;
    }
    const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // The pivot applies to the region left after this cut, not to the one asked for.
    Rect clipped = Rect::Intersect(rect, whole);
    if (clipped.width <= 0 || clipped.height <= 0) {
        Log::Error("Sprite '" + texture->name() + "': region lies outside the picture; using all of it");
        clipped = whole;
    }
    s->tex = std::move(texture);
    // Reads the name through s->tex, as the parameter is empty after the move.
    s->spriteName = BaseName(s->tex->name());
    s->region = clipped;
    s->pivotPoint = pivot;
    s->ppu = pixelsPerUnit;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    // The size is read before the other overload runs, so a null texture has to be replaced here
    // too.
    if (!texture) texture = Texture::CreatePlaceholder("(no texture)");
    const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit);
}

// Callers with the same path and scale share one sprite, so a SetName on it shows for all of them.
// A sprite made from a placeholder is cached like any other.
std::shared_ptr<Sprite> Sprite::Load(const std::string& path, float pixelsPerUnit) {
    auto& cache = Cache();
    const auto key = std::make_pair(path, pixelsPerUnit);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto sprite = Create(Texture::Load(path), pixelsPerUnit);
    sprite->spriteName = BaseName(path);
    cache[key] = sprite;
    return sprite;
}

// Sprites still held elsewhere stay valid; a later Load makes new ones.
void Sprite::ClearCache() { Cache().clear(); }

SDL_Texture* Sprite::Bind(Renderer& renderer, float drawScale, TexelRect& src) const {
    float tpp = 1;
    SDL_Texture* t = tex->Bind(renderer, drawScale, tpp);
    // Texture rows run downwards; sprite regions are measured from the bottom.
    const float texH = static_cast<float>(tex->height());
    // For a texture 100 high, a region at y = 10 and 30 high starts 100 - 40 = 60 rows from the
    // top. At two texels per natural pixel that is row 120, 60 texels high.
    src = {region.x * tpp, (texH - region.yMax()) * tpp, region.width * tpp, region.height * tpp};
    return t;
}

}  // namespace engine
