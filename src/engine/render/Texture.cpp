/*
 * Loads PNG, JPEG and SVG pictures and turns them into SDL textures when they are first bound.
 * Decoding keeps either a bitmap's pixels or an SVG's source text; Bind then uploads the bitmap
 * once per renderer, or rasterises the SVG at a size that suits the draw scale and holds a few
 * such sizes. While the renderer is covered, Bind queues new work and returns null, and
 * LoadDeferred does that work later within a time budget. Pictures that cannot be read or decoded
 * become a checker placeholder instead of a null result. SVG rasters can also be kept on disk
 * between runs.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Sizes of one SVG held on the GPU at once; a fifth replaces the least recently bound.
constexpr size_t kMaxVectorBuckets = 4;
// Pictures from the network and the data folder are bounded; anything bigger is a mistake.
constexpr size_t kMaxPictureBytes = 32u << 20;
// Applies to decoded bitmaps, to the size an SVG declares and to the rasters made from it.
constexpr int kMaxPictureSide = 8192;

// A counter shared by all textures, not a time: a larger lastUse means a later bind, which is all
// the eviction needs.
uint64_t useClock = 0;

bool diskCacheOn = false;
size_t diskCacheLimit = Texture::kDiskCacheBytes;

// `h` lets a hash continue from an earlier value, as PixelSum does for its last bytes. Cache file
// names are built from this hash, so changing it orphans the rasters already on disk.
uint64_t Fnv1a(const void* data, size_t size, uint64_t h = 14695981039346656037ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A quick sum of pixel rows, eight bytes at a time: tells a damaged cache file.
uint64_t PixelSum(const uint8_t* p, size_t size) {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    size_t i = 0;
    // A row of three pixels is 12 bytes: one word here and four bytes left for Fnv1a. memcpy
    // allows the read at any alignment, and the shift brings high bits down, since multiplication
    // only carries upwards.
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    return Fnv1a(p + i, size - i, h);
}

// The disk cache's file: this header, then the rows of pixels without padding.
struct RasterHeader {
    // Written and read as raw memory, so the order and sizes of the fields are the file format.
    // `reserved` fills the 32-bit fields up to 16 bytes, which puts pixelSum on an 8-byte boundary
    // without hidden padding.
    char magic[8] = {'S', 'R', 'R', 'A', 'S', 'T', '1', '\n'};
    uint64_t source = 0;
    uint32_t width = 0, height = 0, format = 0, reserved = 0;
    uint64_t pixelSum = 0;
};

// The name holds the picture's name and size but not its source: a changed picture maps to the
// same file, is found stale through the header and gets overwritten.
std::string RasterFile(const std::string& name, int w, int h) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "/%016llx-%dx%d.raster", static_cast<unsigned long long>(Fnv1a(name.data(), name.size())), w, h);
    return Texture::diskCacheFolder() + buf;
}

// The cached raster of `name` at w x h made from `source`, or none (missing, stale or damaged).
SDL_Surface* ReadRaster(const std::string& name, uint64_t source, int w, int h) {
    const std::string path = RasterFile(name, w, h);
    std::error_code ec;
    // A file that is not there is the normal first use and is not logged; the failures below are.
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    RasterHeader head, want;
    // The format must have four bytes per pixel and alpha because the rows below are read as w * 4
    // bytes.
    if (!in.read(reinterpret_cast<char*>(&head), sizeof head) || std::memcmp(head.magic, want.magic, sizeof head.magic) != 0 ||
        head.source != source || head.width != static_cast<uint32_t>(w) || head.height != static_cast<uint32_t>(h) ||
        SDL_BYTESPERPIXEL(head.format) != 4 || !SDL_ISPIXELFORMAT_ALPHA(head.format)) {
        Log::Info("Texture '" + name + "': cached raster " + path + " is stale or damaged; drawing it again");
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, head.format);
    if (!s) return nullptr;
    const size_t row = static_cast<size_t>(w) * 4;
    auto* pixels = static_cast<uint8_t*>(s->pixels);
    bool ok = true;
    // Goes row by row because SDL may pad a surface's rows: pitch can be larger than w * 4.
    for (int y = 0; y < h && ok; ++y) ok = static_cast<bool>(in.read(reinterpret_cast<char*>(pixels + static_cast<size_t>(y) * s->pitch), static_cast<std::streamsize>(row)));
    uint64_t sum = 0;
    if (ok) {
        sum = 0x9e3779b97f4a7c15ull;
        // Must match the formula in WriteRaster. Adding y before the XOR makes the order of rows
        // count; without it two equal rows would cancel out.
        for (int y = 0; y < h; ++y) sum ^= PixelSum(pixels + static_cast<size_t>(y) * s->pitch, row) + static_cast<uint64_t>(y);
    }
    // Bytes left over after the last row count as damage too, not only a file that is too short.
    if (!ok || sum != head.pixelSum || in.peek() != std::char_traits<char>::eof()) {
        Log::Info("Texture '" + name + "': cached raster " + path + " is damaged; drawing it again");
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

// Every size a picture was drawn at stays on disk; past the limit the oldest entries go (never
// `keep`, the one just written).
void TrimRasters(const std::string& keep) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    uintmax_t total = 0;
    // The error_code form makes a folder that cannot be opened an empty loop instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(Texture::diskCacheFolder(), ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != ".raster") continue;
        const uintmax_t size = e.file_size(ec);
        // A file whose size cannot be read is neither counted nor considered for removal.
        if (ec) continue;
        total += size;
        files.emplace_back(e.last_write_time(ec), e.path());
    }
    if (total <= diskCacheLimit) return;
    // Pairs sort by write time, then path. Reading a raster does not renew its time, so the oldest
    // is the one written longest ago, not the one used least.
    std::sort(files.begin(), files.end());
    for (const auto& [when, file] : files) {
        if (total <= diskCacheLimit) break;
        if (file == fs::path(keep)) continue;
        const uintmax_t size = fs::file_size(file, ec);
        // Only a file that was really removed lowers the total; after a failed removal the loop
        // goes on to the next.
        if (!ec && fs::remove(file, ec)) total -= size;
    }
}

// Writes the raster beside the others, whole or not at all (a temporary file renamed).
void WriteRaster(const std::string& name, uint64_t source, const SDL_Surface* s) {
    // Skips formats that ReadRaster would refuse.
    if (SDL_BYTESPERPIXEL(s->format->format) != 4 || !SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return;
    const std::string path = RasterFile(name, s->w, s->h);
    std::error_code ec;
    std::filesystem::create_directories(Texture::diskCacheFolder(), ec);
    RasterHeader head;
    head.source = source;
    head.width = static_cast<uint32_t>(s->w);
    head.height = static_cast<uint32_t>(s->h);
    head.format = s->format->format;
    const size_t row = static_cast<size_t>(s->w) * 4;
    const auto* pixels = static_cast<const uint8_t*>(s->pixels);
    head.pixelSum = 0x9e3779b97f4a7c15ull;
    for (int y = 0; y < s->h; ++y) head.pixelSum ^= PixelSum(pixels + static_cast<size_t>(y) * s->pitch, row) + static_cast<uint64_t>(y);
    const std::string temp = path + ".part";
    bool ok;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ok = static_cast<bool>(out.write(reinterpret_cast<const char*>(&head), sizeof head));
        for (int y = 0; y < s->h && ok; ++y)
            ok = static_cast<bool>(out.write(reinterpret_cast<const char*>(pixels + static_cast<size_t>(y) * s->pitch), static_cast<std::streamsize>(row)));
        // Closing flushes the last buffered bytes, so a full disk may show only here; the stream
        // is checked after it, and before the rename.
        out.close();
        ok = ok && !out.fail();
    }
    // The rename puts the finished file in place of any older one in one step, so the final path
    // never holds a half-written raster.
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        // A failure costs only the cached copy: the caller still has its surface and goes on with
        // it.
        std::filesystem::remove(temp, ec);
        Log::Info("Texture '" + name + "': cannot keep its raster in " + path);
        return;
    }
    // Comes after the rename so that the new file counts towards the total.
    TrimRasters(path);
}

// Holds the texture weakly: a picture dropped while it waits is not kept alive by the queue, and
// LoadDeferred skips it.
struct DeferredPicture {
    std::weak_ptr<Texture> texture;
    float drawScale = 1;
};

// Requests in order of arrival: Defer appends at the back, LoadDeferred takes from the front.
std::vector<DeferredPicture>& Deferred() {
    static std::vector<DeferredPicture> queue;
    return queue;
}

// True when every pixel of the top-left w x h of a 32-bit surface has full alpha (or the
// format has none).
bool SurfaceOpaque(const SDL_Surface* s, int w, int h) {
    // A surface it cannot judge is reported as not opaque.
    if (!s || !s->format || s->format->BytesPerPixel != 4) return false;
    const Uint32 amask = s->format->Amask;
    if (amask == 0) return true;
    // The caller may ask for a smaller area than the surface; a larger one is cut to fit, so the
    // loops stay inside the pixels.
    w = std::min(w, s->w);
    h = std::min(h, s->h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            if ((row[x] & amask) != amask) return false;
    }
    return true;
}

// Holds strong references keyed by resolved path, so a picture from Load stays in memory until
// ClearCache even when nothing else uses it.
std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

void EnsureImageLibrary() {
    static bool done = false;
    if (done) return;
    // Set before the attempt, so initialisation is tried and warned about once; a decoder that is
    // absent shows up later as a decode error on the picture.
    done = true;
    const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(wanted) & wanted) != wanted)
        Log::Warning(std::string("Texture: image decoders missing: ") + IMG_GetError());
}

bool StartsWith(const std::vector<uint8_t>& b, std::string_view magic) {
    // The cast matters where char is signed: '\x89' would otherwise be negative and never equal
    // the byte 137.
    return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin(),
                                                  [](char c, uint8_t u) { return static_cast<uint8_t>(c) == u; });
}

bool LooksLikeSvg(const std::vector<uint8_t>& b) {
    // Only the first 4096 bytes are searched, which leaves room for an XML declaration and
    // comments before the root without scanning a large binary.
    const std::string_view head(reinterpret_cast<const char*>(b.data()), std::min<size_t>(b.size(), 4096));
    return head.find("<svg") != std::string_view::npos;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Attributes of the first tag named `tag` at or after `from`; `end` receives the position after it.
std::optional<std::map<std::string, std::string>> TagAttributes(std::string_view text, size_t start) {
    // `start` is the element's name, just past '<', and this loop steps over it. The result is
    // none when the text ends inside the tag or a value is not quoted; values are returned as
    // written, with entities left undecoded, and a repeated attribute keeps its last value.
    size_t i = start;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != '>' && text[i] != '/') ++i;
    std::map<std::string, std::string> attrs;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size()) return std::nullopt;
        if (text[i] == '>' || text[i] == '/') return attrs;
        const size_t nameStart = i;
        while (i < text.size() && !IsSpace(text[i]) && text[i] != '=' && text[i] != '>') ++i;
        std::string name(text.substr(nameStart, i - nameStart));
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size() || text[i] != '=') {
            // An attribute without '=' is kept with an empty value.
            attrs[name] = "";
            continue;
        }
        ++i;
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
        const char quote = text[i++];
        const size_t valueEnd = text.find(quote, i);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        attrs[name] = std::string(text.substr(i, valueEnd - i));
        i = valueEnd + 1;
    }
    return std::nullopt;
}

// Position of the next element `<name` (followed by a separator), or npos.
size_t FindElement(std::string_view text, std::string_view name, size_t from) {
    // A hit needs '<' right before the name and a separator after it, so "text" matches neither
    // "<textPath" nor "</text>". The result is the position of '<'; callers add 1 to reach the
    // name.
    for (size_t p = text.find(name, from); p != std::string_view::npos; p = text.find(name, p + 1)) {
        if (p == 0 || text[p - 1] != '<') continue;
        const size_t after = p + name.size();
        if (after >= text.size()) return std::string_view::npos;
        const char c = text[after];
        if (IsSpace(c) || c == '>' || c == '/') return p - 1;
    }
    return std::string_view::npos;
}

// `s` is a copy, so a caller may pass the same view as input and as `rest` to step through a list.
// On failure `rest` is left as it was.
std::optional<float> ParseNumber(std::string_view s, std::string_view& rest) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    float v = 0;
    auto [ptr, ec] = FromChars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc()) return std::nullopt;
    rest = s.substr(static_cast<size_t>(ptr - s.data()));
    return v;
}

// An SVG length in pixels at 96 dpi, as the rasteriser reads it; none for percentages and junk.
std::optional<float> ParseLength(std::string_view s) {
    // "72pt" gives 96 and "10mm" about 37.8; a bare number is pixels. The unit must match exactly,
    // so "50%" gives none.
    std::string_view unit;
    auto v = ParseNumber(s, unit);
    if (!v) return std::nullopt;
    while (!unit.empty() && IsSpace(unit.back())) unit.remove_suffix(1);
    static const std::pair<std::string_view, float> kUnits[] = {
        {"", 1.0f}, {"px", 1.0f}, {"pt", 96.0f / 72.0f}, {"pc", 16.0f}, {"mm", 96.0f / 25.4f}, {"cm", 96.0f / 2.54f}, {"in", 96.0f}};
    for (auto& [name, factor] : kUnits)
        if (unit == name) return *v * factor;
    return std::nullopt;
}

// `problems` are not fatal: Decode logs them and still makes the texture.
struct SvgFacts {
    float width = 0, height = 0;
    std::vector<std::string> problems;
};

// Reads the declared size of the root element and lists the parts the rasteriser leaves out,
// without rasterising anything.
std::optional<SvgFacts> InspectSvg(std::string_view text, std::string& error) {
    const size_t root = FindElement(text, "svg", 0);
    if (root == std::string_view::npos) {
        error = "no <svg> root element";
        return std::nullopt;
    }
    auto attrs = TagAttributes(text, root + 1);
    if (!attrs) {
        error = "the <svg> tag is malformed or cut off";
        return std::nullopt;
    }
    SvgFacts facts;
    std::optional<float> w, h;
    if (auto it = attrs->find("width"); it != attrs->end()) w = ParseLength(it->second);
    if (auto it = attrs->find("height"); it != attrs->end()) h = ParseLength(it->second);
    // The viewBox fills in only a side that has no usable length of its own: width="100%" with
    // viewBox="0 0 24 24" gives a width of 24. All four numbers must parse before any is used.
    if (auto it = attrs->find("viewBox"); it != attrs->end() && (!w || !h)) {
        std::string_view rest = it->second;
        float box[4] = {};
        int n = 0;
        for (; n < 4; ++n) {
            while (!rest.empty() && (IsSpace(rest.front()) || rest.front() == ',')) rest.remove_prefix(1);
            auto v = ParseNumber(rest, rest);
            if (!v) break;
            box[n] = *v;
        }
        if (n == 4) {
            if (!w) w = box[2];
            if (!h) h = box[3];
        }
    }
    if (!w || !h || *w <= 0 || *h <= 0) {
        error = "the <svg> root has no usable width/height or viewBox";
        return std::nullopt;
    }
    // Checked on the declared size, before any surface of that size would be allocated.
    if (*w > kMaxPictureSide || *h > kMaxPictureSide) {
        error = "declared size is larger than " + std::to_string(kMaxPictureSide) + " pixels";
        return std::nullopt;
    }
    facts.width = *w;
    facts.height = *h;

    static const char* kNotDrawn[] = {"text", "image", "filter", "mask", "pattern", "use", "style", "foreignObject", "clipPath"};
    // Each kind of element is reported once, however often it occurs.
    for (const char* name : kNotDrawn)
        if (FindElement(text, name, root) != std::string_view::npos)
            facts.problems.push_back(std::string("<") + name + "> is not drawn");
    // Plain numbers in bounding-box units are read as user-space pixels by the rasteriser.
    for (const char* kind : {"linearGradient", "radialGradient"}) {
        // p is the '<', so p + 2 lies just past the start of the name and the search cannot find
        // the same tag again.
        for (size_t p = FindElement(text, kind, root); p != std::string_view::npos; p = FindElement(text, kind, p + 2)) {
            auto g = TagAttributes(text, p + 1);
            if (!g) continue;
            if (auto u = g->find("gradientUnits"); u != g->end() && u->second == "userSpaceOnUse") continue;
            for (const char* coord : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
                auto c = g->find(coord);
                if (c == g->end() || c->second.empty() || c->second.back() == '%') continue;
                std::string_view rest;
                auto v = ParseNumber(c->second, rest);
                // Zero means the same in both units, so it passes. x2="1" is reported, x2="100%"
                // is not, and one bad coordinate per gradient is enough.
                if (v && *v == 0.0f) continue;
                auto id = g->find("id");
                facts.problems.push_back("gradient '" + (id != g->end() ? id->second : std::string("?")) +
                                         "' needs % or userSpaceOnUse coordinates (" + coord + "=\"" + c->second + "\")");
                break;
            }
        }
    }
    return facts;
}

// The result is also the cache key and is not normalised, so "a/../b.png" and "b.png" are loaded
// as two textures.
std::string ResolvePath(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    return Application::dataPath() + "/" + path;
}

SDL_Surface* CheckerSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // Eight cells along the longer side: 64 x 32 has cells of 8 pixels. Sides shorter than 8 use
    // cells of one pixel.
    const int cell = std::max(1, std::max(w, h) / 8);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = ((x / cell + y / cell) % 2) ? 0xff000000u : 0xffff00ffu;
    }
    return s;
}

}  // namespace

// Only uploads of the current renderer are destroyed here; SDL has already freed the others along
// with their renderer.
Texture::~Texture() {
    const uint64_t live = Renderer::CurrentId();
    for (Gpu& g : uploads)
        if (g.rendererId == live && g.texture) SDL_DestroyTexture(g.texture);
    if (pixels) SDL_FreeSurface(pixels);
}

// Callers asking for the same path share one texture. Placeholders are cached as well, so a broken
// path is read and logged once until ClearCache.
std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    auto& cache = Cache();
    if (auto it = cache.find(resolved); it != cache.end()) return it->second;
    std::shared_ptr<Texture> tex;
    auto bytes = Application::ReadAllBytes(resolved, kMaxPictureBytes);
    if (!bytes) {
        Log::Error("Texture: cannot read picture '" + resolved + "' (missing or unreadable)");
        tex = CreatePlaceholder(resolved);
    } else {
        tex = Decode(*bytes, resolved);
    }
    cache[resolved] = tex;
    return tex;
}

// Not cached: each call makes a new texture, and `name` serves for messages and, with SVGs, for
// the disk cache file.
std::shared_ptr<Texture> Texture::LoadFromBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
    if (bytes.size() > kMaxPictureBytes) {
        Log::Error("Texture '" + name + "': " + std::to_string(bytes.size()) + " bytes is more than a picture may be");
        return CreatePlaceholder(name);
    }
    return Decode(bytes, name);
}

// The kind is decided by the content, not by a file extension. Bitmaps are decoded at once; for an
// SVG only the text is kept, and BindVector rasterises it when a size is known.
std::shared_ptr<Texture> Texture::Decode(const std::vector<uint8_t>& bytes, const std::string& name) {
    EnsureImageLibrary();
    const bool png = StartsWith(bytes, "\x89PNG\r\n\x1a\n");
    const bool jpeg = StartsWith(bytes, "\xff\xd8\xff");
    if (!png && !jpeg) {
        if (!LooksLikeSvg(bytes)) {
            Log::Error("Texture '" + name + "': not a PNG, JPEG or SVG picture (" + std::to_string(bytes.size()) + " bytes)");
            return CreatePlaceholder(name);
        }
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::string error;
        auto facts = InspectSvg(text, error);
        if (!facts) {
            Log::Error("Texture '" + name + "': bad SVG: " + error);
            return CreatePlaceholder(name);
        }
        for (const std::string& p : facts->problems) Log::Error("Texture '" + name + "': SVG " + p);
        std::shared_ptr<Texture> t(new Texture(name));
        t->svgSource.assign(text);
        // Ties rasters on disk to this exact text, so an edited picture under the same name is
        // drawn again.
        t->sourceHash = Fnv1a(text.data(), text.size());
        // A declared size of 0.4 becomes 1: the natural size is a divisor later and must not be
        // zero.
        t->naturalWidth = std::max(1, static_cast<int>(std::lround(facts->width)));
        t->naturalHeight = std::max(1, static_cast<int>(std::lround(facts->height)));
        return t;
    }
    // The stream reads `bytes` in place, which is fine because decoding finishes on the next line.
    // The 1 there makes SDL_image close the stream, also on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_LoadTyped_RW(rw, 1, png ? "PNG" : "JPG") : nullptr;
    if (!decoded) {
        Log::Error("Texture '" + name + "': cannot decode " + (png ? "PNG" : "JPEG") + ": " + IMG_GetError());
        return CreatePlaceholder(name);
    }
    if (decoded->w > kMaxPictureSide || decoded->h > kMaxPictureSide) {
        Log::Error("Texture '" + name + "': " + std::to_string(decoded->w) + "x" + std::to_string(decoded->h) +
                   " is larger than " + std::to_string(kMaxPictureSide) + " pixels");
        SDL_FreeSurface(decoded);
        return CreatePlaceholder(name);
    }
    // Bitmaps, SVG rasters and labels all end up in this one pixel layout.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!converted) {
        Log::Error("Texture '" + name + "': cannot convert pixels: " + SDL_GetError());
        return CreatePlaceholder(name);
    }
    std::shared_ptr<Texture> t(new Texture(name));
    t->pixels = converted;
    t->naturalWidth = converted->w;
    t->naturalHeight = converted->h;
    return t;
}

// If the surface cannot be created, `pixels` stays null and Bind returns null for this texture.
std::shared_ptr<Texture> Texture::CreateSolid(int width, int height, Color color, const std::string& name) {
    width = std::clamp(width, 1, kMaxPictureSide);
    height = std::clamp(height, 1, kMaxPictureSide);
    std::shared_ptr<Texture> t(new Texture(name));
    t->pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (t->pixels) {
        auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
        SDL_FillRect(t->pixels, nullptr, SDL_MapRGBA(t->pixels->format, b(color.r), b(color.g), b(color.b), b(color.a)));
    }
    t->naturalWidth = width;
    t->naturalHeight = height;
    return t;
}

std::shared_ptr<Texture> Texture::CreatePlaceholder(const std::string& name, int width, int height) {
    std::shared_ptr<Texture> t(new Texture(name));
    // The natural size has to be set first, as BecomePlaceholder derives the checker's size from
    // it.
    t->naturalWidth = std::clamp(width, 1, kMaxPictureSide);
    t->naturalHeight = std::clamp(height, 1, kMaxPictureSide);
    t->BecomePlaceholder();
    return t;
}

// Changes the texture in place, so everyone already holding it sees the checker. The natural size
// is kept, so nothing drawn with it changes its extent. Clearing svgSource is what sends Bind down
// the bitmap path afterwards.
void Texture::BecomePlaceholder() {
    const uint64_t live = Renderer::CurrentId();
    for (Gpu& g : uploads)
        if (g.rendererId == live && g.texture) SDL_DestroyTexture(g.texture);
    uploads.clear();
    svgSource.clear();
    if (pixels) SDL_FreeSurface(pixels);
    // Never more than 256 texels a side: the checker reads the same scaled up.
    const float f = std::min(1.0f, 256.0f / static_cast<float>(std::max(naturalWidth, naturalHeight)));
    // A natural size of 1024 x 512 gives f = 0.25 and a checker of 256 x 128; pictures up to 256 a
    // side keep f = 1.
    pixels = CheckerSurface(std::max(1, static_cast<int>(std::lround(static_cast<float>(naturalWidth) * f))),
                            std::max(1, static_cast<int>(std::lround(static_cast<float>(naturalHeight) * f))));
    placeholder = true;
    nearestFilter = true;
}

// A lower limit deletes nothing by itself; files are trimmed when the next raster is written.
void Texture::UseDiskCache(bool on, size_t limitBytes) {
    diskCacheOn = on;
    diskCacheLimit = limitBytes;
}

std::string Texture::diskCacheFolder() { return Application::persistentDataPath() + "/cache"; }

// Textures still held elsewhere live on, but the next Load of their path creates a separate
// object. Waiting requests are dropped too; a picture still being drawn queues itself again on its
// next Bind.
void Texture::ClearCache() {
    Cache().clear();
    Deferred().clear();
}
int Texture::cachedCount() { return static_cast<int>(Cache().size()); }

// Entries of an earlier renderer may linger until the next Bind, so they are left out of the
// count.
int Texture::bucketCount() const {
    const uint64_t live = Renderer::CurrentId();
    return static_cast<int>(std::count_if(uploads.begin(), uploads.end(), [&](const Gpu& g) { return g.rendererId == live; }));
}

// Bind calls this first, so the code after it can treat each remaining upload as live, and
// BindVector can evict one without checking its renderer.
void Texture::DropStale() {
    // SDL freed these with their renderer.
    const uint64_t live = Renderer::CurrentId();
    uploads.erase(std::remove_if(uploads.begin(), uploads.end(), [&](const Gpu& g) { return g.rendererId != live; }),
                  uploads.end());
}

// The surface stays the caller's to free or keep. `scale` is texels per natural pixel, which
// differs from the requested draw scale.
SDL_Texture* Texture::Upload(Renderer& renderer, SDL_Surface* surface, float scale) {
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer.sdl(), surface);
    if (!tex) {
        Log::Error("Texture '" + textureName + "': cannot upload: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, nearestFilter ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // A raster rounded up to whole texels has a partly covered last column and row: the picture
    // ends inside them, so they do not count.
    const int fullW = std::max(1, static_cast<int>(std::floor(static_cast<float>(naturalWidth) * scale + 1e-3f)));
    // A 100 x 33 picture rasterised to 119 x 40 has scale 1.19 and a full height of 39, so row 40
    // is not tested. The small term keeps a product just under a whole number from losing a texel.
    const int fullH = std::max(1, static_cast<int>(std::floor(static_cast<float>(naturalHeight) * scale + 1e-3f)));
    // Taking a new clock value makes a fresh upload the most recently used one.
    uploads.push_back({renderer.id(), tex, scale, ++useClock, SurfaceOpaque(surface, fullW, fullH)});
    return tex;
}

// Null, or a texture this picture does not hold, counts as not opaque.
bool Texture::IsOpaque(const SDL_Texture* texture) const {
    for (const Gpu& g : uploads)
        if (g.texture == texture && texture) return g.opaque;
    return false;
}

// A picture drawn every frame while the renderer is covered is queued once per scale.
// weak_from_this needs the object to be owned by a shared_ptr, as the creating functions here
// ensure.
void Texture::Defer(float drawScale) {
    auto& queue = Deferred();
    for (const DeferredPicture& d : queue)
        if (d.texture.lock().get() == this && d.drawScale == drawScale) return;
    queue.push_back({weak_from_this(), drawScale});
}

int Texture::deferredCount() { return static_cast<int>(Deferred().size()); }

void Texture::LoadDeferred(Renderer& renderer, double budgetMs) {
    auto& queue = Deferred();
    // While the renderer is covered, Bind would only put the requests back.
    if (queue.empty() || renderer.covered()) return;
    const auto start = std::chrono::steady_clock::now();
    size_t done = 0;
    while (done < queue.size()) {
        // A copy taken by index, so nothing here refers into the queue if it grows during Bind.
        const DeferredPicture next = queue[done++];
        if (auto tex = next.texture.lock()) {
            float tpp = 1;
            tex->Bind(renderer, next.drawScale, tpp);
        }
        // The time is checked after the work, so each call handles at least one entry even with a
        // budget of zero, and a slow picture can overrun the budget.
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= budgetMs) break;
    }
    // Removes the entries handled, including those whose texture was already gone.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(done));
}

// Null means nothing can be drawn now: the work was deferred, there are no pixels, or the upload
// failed. A bitmap has one upload at its own resolution, whatever drawScale is.
SDL_Texture* Texture::Bind(Renderer& renderer, float drawScale, float& texelsPerPixel) {
    DropStale();
    if (!svgSource.empty()) return BindVector(renderer, drawScale, texelsPerPixel);
    if (!uploads.empty()) {
        uploads.front().lastUse = ++useClock;
        texelsPerPixel = uploads.front().scale;
        return uploads.front().texture;
    }
    if (!pixels) return nullptr;
    if (renderer.covered()) {
        Defer(drawScale);
        return nullptr;
    }
    // 1 for a decoded bitmap, below 1 for a reduced checker: 256 texels for 1024 natural pixels
    // give 0.25.
    const float scale = static_cast<float>(pixels->w) / static_cast<float>(naturalWidth);
    texelsPerPixel = scale;
    return Upload(renderer, pixels, scale);
}

SDL_Texture* Texture::BindVector(Renderer& renderer, float drawScale, float& texelsPerPixel) {
    // Any held size at most 10% too small will do: animations that grow and shrink a picture
    // must not rasterise it every frame.
    Gpu* best = nullptr;
    // Picks the smallest held size that is good enough. With 1.0 and 2.0 held, a request for 1.1
    // needs 0.99 and gets 1.0; a request for 1.2 needs 1.08 and gets 2.0.
    for (Gpu& g : uploads)
        if (g.scale >= drawScale * 0.9f && (!best || g.scale < best->scale)) best = &g;
    if (best) {
        best->lastUse = ++useClock;
        texelsPerPixel = best->scale;
        return best->texture;
    }
    if (renderer.covered()) {
        Defer(drawScale);
        return nullptr;
    }
    // Never below the size the picture was drawn for (its natural size on this output), so a
    // popup that scales in from nothing rasterises once; above it, in quarter-octave steps.
    float scale = std::max(drawScale, renderer.outputScale());
    // 1.3 becomes 2^(2/4), about 1.414. The small term keeps a scale already on a step, such as
    // 2.0, from moving up to the next one through rounding error.
    scale = std::exp2(std::ceil(std::log2(scale) * 4.0f - 1e-4f) / 4.0f);
    const float limit = static_cast<float>(std::min(renderer.maxTextureSize(), kMaxPictureSide));
    // Applied after the step, which could otherwise push the raster over the limit: a side of 3000
    // with a maximum of 4096 is held to about 1.365.
    scale = std::min(scale, limit / static_cast<float>(std::max(naturalWidth, naturalHeight)));
    // Rounds up so the whole picture fits; the small term keeps 24 x 1.0 from becoming 25 through
    // float error.
    const int w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(naturalWidth) * scale - 1e-3f)));
    const int h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(naturalHeight) * scale - 1e-3f)));
    SDL_Surface* surface = diskCacheOn ? ReadRaster(textureName, sourceHash, w, h) : nullptr;
    if (!surface) {
        SDL_RWops* rw = SDL_RWFromConstMem(svgSource.data(), static_cast<int>(svgSource.size()));
        surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not drawing
        // worked.
        if (rw) SDL_RWclose(rw);
        // Counts attempts to draw the SVG; a raster taken from disk does not add to it.
        ++rasterisations;
        // One texel layout for every picture and label: a software GPU builds its drawing code
        // per layout, so a second one costs a second build at the first frame.
        if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(surface);
            surface = converted;
        }
        // Comes after the conversion, so a raster read back later already has the common layout.
        if (surface && diskCacheOn) WriteRaster(textureName, sourceHash, surface);
    }
    if (!surface) {
        Log::Error("Texture '" + textureName + "': SVG cannot be drawn: " + IMG_GetError());
        // Final for this object: with svgSource cleared, the Bind below takes the bitmap path and
        // cannot come back here.
        BecomePlaceholder();
        return Bind(renderer, drawScale, texelsPerPixel);
    }
    // Taken from the finished surface, since rounding up shifts the scale: a width of 25 at 1.189
    // gives 30 texels, so the true factor is 1.2.
    const float actual = static_cast<float>(surface->w) / static_cast<float>(naturalWidth);
    if (uploads.size() >= kMaxVectorBuckets) {
        auto oldest = std::min_element(uploads.begin(), uploads.end(),
                                       [](const Gpu& a, const Gpu& b) { return a.lastUse < b.lastUse; });
        // A pointer from an earlier Bind may die here, so callers must not hold on to one across
        // later binds of the same picture.
        SDL_DestroyTexture(oldest->texture);
        uploads.erase(oldest);
    }
    SDL_Texture* tex = Upload(renderer, surface, actual);
    // Only the GPU copy is kept; another size is read from disk or drawn from the source again.
    SDL_FreeSurface(surface);
    texelsPerPixel = actual;
    return tex;
}

}  // namespace engine
