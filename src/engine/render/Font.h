// The game's typefaces opened once per pixel size and kept for the process: NanumGothic (Hangul,
// Latin) and its bold face, and the fallbacks for the other scripts the game writes in: Noto Sans
// (Cyrillic, Vietnamese, Western European), Noto Naskh Arabic (shaped right to left) and Noto
// Sans CJK (Chinese and Japanese). A label draws each character with the first face of its chain
// that has the glyph, so no script shows boxes while any face covers it.
#pragma once

#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <string>

namespace engine {

enum class FontFace { Nanum, NotoSans, Arabic, CjkJapanese, CjkSimplified, CjkTraditional };

class Font {
public:
    static constexpr int kFaceCount = 6;

    // The NanumGothic face at this pixel size, or none (logged once per face) when it cannot be opened.
    static TTF_Font* Get(int pixelSize, bool bold = false);
    // A face at this pixel size, or none (logged once per face file).
    static TTF_Font* Get(FontFace face, int pixelSize, bool bold = false);
    // The NanumGothic file (NanumGothic[Bold].ttf), found as Path(face, bold) finds it.
    static std::string Path(bool bold);
    // The file of a face: under <dataPath>/fonts/ (installed), else the build tree's copy, else the system's.
    static std::string Path(FontFace face, bool bold);
    // The order in which faces are tried for a label in `language` (a tag such as "ja", "zh-Hans";
    // "" for the game's own labels): the language's own face first.
    static std::array<FontFace, 5> Chain(const std::string& language);
    // True for faces that shape right to left.
    static bool IsRightToLeft(FontFace face) { return face == FontFace::Arabic; }
    // Closes every opened size (tests).
    static void ClearCache();
};

// The faces of one label: each character goes to the first face of the chain that has it; the
// primary face gives the line metrics. Faces further down the chain open only when needed.
class FontChain {
public:
    FontChain(int pixelSize, bool bold, const std::string& language);
    // The first face of the chain that opens; none when no face can be opened.
    TTF_Font* primary();
    // Position in the chain of the face that draws the character (0 when none has it).
    int FaceIndexFor(uint32_t codePoint);
    // The face at a chain position (may be none when it cannot be opened).
    TTF_Font* Face(int index);
    FontFace Kind(int index) const { return order[static_cast<size_t>(index)]; }
    int size() const { return static_cast<int>(order.size()); }

private:
    std::array<FontFace, 5> order;
    std::array<TTF_Font*, 5> opened{};
    std::array<bool, 5> tried{};
    int pixelSize;
    bool bold;
};

}  // namespace engine
