// The game's typefaces (NanumGothic, which has the Hangul syllables, and its bold face) opened
// once per pixel size and kept for the process.
#pragma once

#include <SDL_ttf.h>

#include <string>

namespace engine {

class Font {
public:
    // The face at this pixel size, or none (logged once per face) when the font cannot be opened.
    static TTF_Font* Get(int pixelSize, bool bold = false);
    // The font file used for the face: <dataPath>/fonts/NanumGothic[Bold].ttf, else the system copy.
    static std::string Path(bool bold);
    // Closes every opened size (tests).
    static void ClearCache();
};

}  // namespace engine
