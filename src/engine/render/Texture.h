// Pictures: PNG and JPEG decoded to pixels, SVG kept as source and rasterised at the size it is
// drawn at (a few size buckets per picture), solid blocks, and a placeholder for pictures that
// could not be loaded. Loading never fails: bad input logs an error naming the file and gives a
// magenta checker of the same size, so a missing picture is visible on screen and play goes on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

class Texture : public std::enable_shared_from_this<Texture> {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The picture at path (relative paths are under Application::dataPath()), cached by path.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Decodes PNG, JPEG or SVG bytes (pictures that arrive from the network); `name` is used in
    // log lines. Not cached.
    static std::shared_ptr<Texture> LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& name);
    // A block of one colour.
    static std::shared_ptr<Texture> CreateSolid(int width, int height, Color color, const std::string& name = "solid");
    // The magenta checker that stands in for a picture that could not be loaded.
    static std::shared_ptr<Texture> CreatePlaceholder(const std::string& name, int width = 64, int height = 64);
    // Forgets every cached picture (tests; textures still referenced stay valid).
    static void ClearCache();
    // Keeps rasterised vector pictures in the cache folder of the persistent folder between runs,
    // one file per picture and size, checked against the picture's source; a damaged or
    // unreadable entry is rasterised again (and written again). Off until turned on. Past
    // `limitBytes` of files the oldest are removed.
    static constexpr size_t kDiskCacheBytes = size_t(64) << 20;
    static void UseDiskCache(bool on, size_t limitBytes = kDiskCacheBytes);
    // The folder of those files.
    static std::string diskCacheFolder();
    static int cachedCount();

    const std::string& name() const { return textureName; }
    // Natural size in pixels (an SVG's declared size).
    int width() const { return naturalWidth; }
    int height() const { return naturalHeight; }
    bool isVector() const { return !svgSource.empty(); }
    bool isPlaceholder() const { return placeholder; }
    // SVG rasterisations made so far (sizes read back from the disk cache are not counted).
    int rasterCount() const { return rasterisations; }
    // Rasterised sizes currently held for the live renderer.
    int bucketCount() const;

    // For drawing: the SDL texture to show this picture at `drawScale` device pixels per natural
    // pixel, and in `texelsPerPixel` how many of its texels make one natural pixel. While the
    // renderer is covered, a size not yet made is put off (none is returned) instead of made now.
    SDL_Texture* Bind(Renderer& renderer, float drawScale, float& texelsPerPixel);
    // Whether `texture` (one this picture bound) has no transparent texel.
    bool IsOpaque(const SDL_Texture* texture) const;

    // Makes pictures put off under a cover, oldest first, until `budgetMs` has passed (at least
    // one); a picture drawn in the meantime was made at once by its Bind.
    static void LoadDeferred(Renderer& renderer, double budgetMs);
    // Pictures waiting in LoadDeferred's queue.
    static int deferredCount();

private:
    struct Gpu {
        uint64_t rendererId = 0;
        SDL_Texture* texture = nullptr;
        float scale = 1;  // texels per natural pixel
        uint64_t lastUse = 0;
        bool opaque = false;
    };
    explicit Texture(std::string name) : textureName(std::move(name)) {}
    static std::shared_ptr<Texture> Decode(const std::vector<uint8_t>& bytes, const std::string& name);
    void BecomePlaceholder();
    SDL_Texture* Upload(Renderer& renderer, SDL_Surface* surface, float scale);
    void DropStale();
    SDL_Texture* BindVector(Renderer& renderer, float drawScale, float& texelsPerPixel);
    void Defer(float drawScale);

    std::string textureName;
    int naturalWidth = 0;
    int naturalHeight = 0;
    bool placeholder = false;
    bool nearestFilter = false;
    std::string svgSource;
    uint64_t sourceHash = 0;  // of svgSource: a cached raster of other source is stale
    SDL_Surface* pixels = nullptr;  // raster pictures keep their pixels to re-upload for a new renderer
    std::vector<Gpu> uploads;
    int rasterisations = 0;
};

}  // namespace engine
