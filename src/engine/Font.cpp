/*
 * Hands out opened SDL_ttf fonts from a process-wide cache keyed by clamped pixel size and
 * boldness. Get looks there first, and on a miss starts the library, finds the file through Path
 * and opens it. The cache owns the fonts: callers must not close them, and pointers obtained
 * before ClearCache are dangling after it.
 */
#include "engine/Font.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine {

namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/nanum/";

struct Faces {
    std::map<std::pair<int, bool>, TTF_Font*> open;
    bool failed[2] = {false, false};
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

}  // namespace

std::string Font::Path(bool bold) {
    const char* file = bold ? "NanumGothicBold.ttf" : "NanumGothic.ttf";
    const std::string packaged = Application::dataPath() + "/fonts/" + file;
    std::error_code ec;
    if (std::filesystem::exists(packaged, ec)) return packaged;
    // A source tree that has not been built yet has no copy of the fonts.
    return std::string(kSystemFolder) + file;
}

TTF_Font* Font::Get(int pixelSize, bool bold) {
    // Clamping comes before the key is built, so sizes 0 and -5 both share the entry for 1.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    Faces& s = State();
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = s.open.find(key); it != s.open.end()) return it->second;
    // A failed open blocks new sizes of that face until ClearCache, while sizes already open are
    // still found above. A library that did not start is not recorded in failed, so the next call
    // tries again.
    if (s.failed[bold] || !EnsureLibrary()) return nullptr;
    const std::string path = Path(bold);
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        Log::Error("Font: cannot open '" + path + "': " + TTF_GetError() + " (labels in this face are not drawn)");
        s.failed[bold] = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    s.open[key] = font;
    return font;
}

void Font::ClearCache() {
    Faces& s = State();
    for (auto& [key, font] : s.open) TTF_CloseFont(font);
    s.open.clear();
    s.failed[0] = s.failed[1] = false;
}

}  // namespace engine
