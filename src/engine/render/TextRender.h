// Text behind the label widget: inline colour markup, line layout with wrapping, and a rendered
// label kept as one texture that is made again only when something that shows has changed.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Texture;

namespace engine {

class Renderer;

struct TextRun {
    std::string text;
    bool hasColor = false;
    Color color;
};

// Splits "<color=#rrggbb>…</color>" spans (also #rrggbbaa and a few colour names; spans may nest).
// Any other tag, or a colour tag that does not parse, stays in the text as written.
std::vector<TextRun> ParseRichText(std::string_view text);

// A stretch of one line drawn with one face in one colour, in visual order (left to right).
struct TextSegment {
    std::string text;
    int face = 0;  // position in the label's font chain
    bool hasColor = false;
    Color color;
    int width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;          // logical order, by colour
    std::vector<TextSegment> segments;  // visual order, by colour and face
    int width = 0;
    bool rightToLeft = false;           // the line starts with a right-to-left letter
};

struct TextLayout {
    std::vector<TextLine> lines;
    int width = 0;
    int height = 0;
    int lineSkip = 0;
};

// Lines of at most wrapWidth pixels (0: no wrapping, only the text's own line breaks). Lines break
// after spaces; a word too long for a line of its own is broken between characters.
TextLayout LayoutText(TTF_Font* font, const std::vector<TextRun>& runs, int wrapWidth, float lineSpacing);
// The same with a font chain: each character in the first face that has it; a line that starts
// with a right-to-left letter lays its segments out from the right.
TextLayout LayoutText(class FontChain& fonts, const std::vector<TextRun>& runs, int wrapWidth, float lineSpacing);

// 0 left, 1 centre, 2 right: where shorter lines sit inside the label.
enum class LineAlign { Left = 0, Center = 1, Right = 2 };

// What a rendered label depends on.
struct LabelKey {
    std::string text;
    int pixelSize = 40;
    bool bold = false;
    bool richText = true;
    Color color;
    int wrapWidth = 0;
    float lineSpacing = 1.0f;
    LineAlign align = LineAlign::Left;
    std::string language;  // picks the font chain ("" the game's own)
};

class LabelCache {
public:
    LabelCache() = default;
    ~LabelCache();
    LabelCache(const LabelCache&) = delete;
    LabelCache& operator=(const LabelCache&) = delete;

    // The label's texture for the renderer, rendered only when the key or the renderer changed;
    // none for empty text. `tint` is the colour to draw it with: the label colour for plain text
    // (rendered white), only its alpha when markup baked colours in.
    SDL_Texture* Get(Renderer& renderer, const LabelKey& key, int& width, int& height, Color& tint);
    // Pixel size the key lays out to, without rendering.
    static Vector2 Measure(const LabelKey& key);
    // Times this label was rendered.
    int renders() const { return renderCount; }
    // Labels rendered in the whole process.
    static int64_t totalRenders();

private:
    bool Stale(const Renderer& renderer, const LabelKey& key) const;
    void Release();

    LabelKey cached;
    bool valid = false;
    bool bakedColors = false;
    uint64_t rendererId = 0;
    SDL_Texture* texture = nullptr;
    int texWidth = 0;
    int texHeight = 0;
    int renderCount = 0;
};

}  // namespace engine
