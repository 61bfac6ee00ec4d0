#include "engine/render/Font.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace engine {

namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

struct FaceFile {
    const char* regular;
    const char* bold;
    const char* systemFolder;
    long index;  // face inside a collection file
};

// Noto Sans CJK keeps Japanese, Korean, simplified and traditional Chinese faces in one
// collection, at indices 0, 1, 2 and 3.
constexpr FaceFile kFiles[Font::kFaceCount] = {
    {"NanumGothic.ttf", "NanumGothicBold.ttf", "/usr/share/fonts/truetype/nanum/", 0},
    {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "/usr/share/fonts/truetype/noto/", 0},
    {"NotoNaskhArabic-Regular.ttf", "NotoNaskhArabic-Bold.ttf", "/usr/share/fonts/truetype/noto/", 0},
    {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", "/usr/share/fonts/opentype/noto/", 0},
    {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", "/usr/share/fonts/opentype/noto/", 2},
    {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", "/usr/share/fonts/opentype/noto/", 3},
};

struct Faces {
    std::map<std::tuple<int, int, bool>, TTF_Font*> open;
    bool failed[Font::kFaceCount][2] = {};
    // The table lives as long as the process: at exit it closes what is still open and stops the
    // text library, so that no face outlives the map that owned it.
    ~Faces() {
        for (auto& [key, font] : open) TTF_CloseFont(font);
        open.clear();
        while (TTF_WasInit() > 0) TTF_Quit();
    }
};

Faces& State() {
    static Faces faces;
    return faces;
}

bool EnsureLibrary() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        static bool logged = false;
        if (!logged) Log::Error(std::string("Font: the text library cannot start: ") + TTF_GetError());
        logged = true;
        return false;
    }
    return true;
}

// The installed game has its fonts in <data>/fonts/; a build tree has them in the build folder
// (the build copies them there, not into the checkout); else the system package's own copy.
std::string FindFile(const std::string& file, const char* systemFolder) {
    std::error_code ec;
    for (const std::string& folder : {Application::dataPath() + "/fonts/", std::string(SR_BUILD_FONTS "/")})
        if (std::filesystem::exists(folder + file, ec)) return folder + file;
    return systemFolder + file;
}

}  // namespace

std::string Font::Path(bool bold) { return Path(FontFace::Nanum, bold); }

std::string Font::Path(FontFace face, bool bold) {
    const FaceFile& f = kFiles[static_cast<int>(face)];
    const char* file = bold ? f.bold : f.regular;
    return FindFile(file, f.systemFolder);
}

TTF_Font* Font::Get(int pixelSize, bool bold) { return Get(FontFace::Nanum, pixelSize, bold); }

TTF_Font* Font::Get(FontFace face, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    Faces& s = State();
    const int which = static_cast<int>(face);
    const auto key = std::make_tuple(which, pixelSize, bold);
    if (auto it = s.open.find(key); it != s.open.end()) return it->second;
    if (s.failed[which][bold] || !EnsureLibrary()) return nullptr;
    const std::string path = Path(face, bold);
    // The text library opens the file by its path; a pipe or a device there is skipped first.
    TTF_Font* font = RegularFile::Open(path, RegularFile::Mode::Read)
                         ? TTF_OpenFontIndex(path.c_str(), pixelSize, kFiles[which].index)
                         : nullptr;
    if (!font) {
        Log::Error("Font: cannot open '" + path + "': " + TTF_GetError() +
                   (face == FontFace::Nanum ? " (labels in this face are not drawn)"
                                            : " (its script falls back to the other faces; install the Noto fonts)"));
        s.failed[which][bold] = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (face == FontFace::Arabic) {
        // HarfBuzz joins the letters and lays the run out right to left.
        TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
        TTF_SetFontScriptName(font, "Arab");
    }
    s.open[key] = font;
    return font;
}

std::array<FontFace, 5> Font::Chain(const std::string& language) {
    using F = FontFace;
    const std::string lang = language.substr(0, language.find('-'));
    if (lang == "ja") return {F::CjkJapanese, F::NotoSans, F::Nanum, F::Arabic, F::CjkSimplified};
    if (language == "zh-Hans") return {F::CjkSimplified, F::NotoSans, F::Nanum, F::Arabic, F::CjkJapanese};
    if (lang == "zh") return {F::CjkTraditional, F::NotoSans, F::Nanum, F::Arabic, F::CjkJapanese};
    if (lang == "ar") return {F::Arabic, F::NotoSans, F::Nanum, F::CjkJapanese, F::CjkSimplified};
    if (lang == "fr" || lang == "es" || lang == "de" || lang == "ru" || lang == "vi")
        return {F::NotoSans, F::Nanum, F::Arabic, F::CjkJapanese, F::CjkSimplified};
    // The game's own labels (Korean and English) keep NanumGothic.
    return {F::Nanum, F::NotoSans, F::Arabic, F::CjkJapanese, F::CjkSimplified};
}

void Font::ClearCache() {
    Faces& s = State();
    for (auto& [key, font] : s.open) TTF_CloseFont(font);
    s.open.clear();
    for (auto& f : s.failed) f[0] = f[1] = false;
}

FontChain::FontChain(int pixelSize_, bool bold_, const std::string& language)
    : order(Font::Chain(language)), pixelSize(pixelSize_), bold(bold_) {}

TTF_Font* FontChain::Face(int index) {
    const auto i = static_cast<size_t>(index);
    if (!tried[i]) {
        tried[i] = true;
        opened[i] = Font::Get(order[i], pixelSize, bold);
    }
    return opened[i];
}

TTF_Font* FontChain::primary() {
    for (int i = 0; i < size(); ++i)
        if (TTF_Font* f = Face(i)) return f;
    return nullptr;
}

int FontChain::FaceIndexFor(uint32_t codePoint) {
    int first = -1;
    for (int i = 0; i < size(); ++i) {
        TTF_Font* f = Face(i);
        if (!f) continue;
        if (first < 0) first = i;
        if (TTF_GlyphIsProvided32(f, codePoint)) return i;
    }
    return first < 0 ? 0 : first;
}

}  // namespace engine
