/*
 * Turns a label's text into a single texture. LabelCache::Get answers from its stored texture
 * unless Stale says otherwise; then the text is parsed into colour runs, Layout cuts them into
 * code points, picks a face for each and breaks them into lines, and each line's segments are
 * rendered by SDL_ttf onto one canvas surface that is uploaded. Measure follows the same parsing
 * and layout but stops before drawing. Segments carry only a face index, so they must be resolved
 * against the chain that laid them out.
 */
#include "engine/render/TextRender.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Goes up together with a label's own count, after a successful upload; a render that ends without
// a texture is not counted.
int64_t labelRenders = 0;

// Takes exactly six or eight hex digits. The check on ptr turns down text that is only partly a
// number, such as "12345g", and `out` stays untouched on failure.
bool ParseHex(std::string_view s, Color& out) {
    if (s.size() != 6 && s.size() != 8) return false;
    uint32_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    if (s.size() == 6) {
        out = Color::FromHex(v);
    } else {
        // Eight digits carry alpha in the lowest byte: ff000080 gives the colour ff0000 and alpha
        // 128/255, about 0.5.
        out = Color::FromHex(v >> 8, static_cast<float>(v & 0xff) / 255.0f);
    }
    return true;
}

bool ParseColorValue(std::string_view s, Color& out) {
    // Quotes come off only as a matching pair; the size test keeps a lone quote mark from counting
    // as both ends.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    if (!s.empty() && s.front() == '#') return ParseHex(s.substr(1), out);
    // Names match exactly, in lower case. Anything else returns false, which makes ParseRichText
    // keep the tag as plain text.
    static const std::pair<std::string_view, uint32_t> kNames[] = {
        {"black", 0x000000}, {"white", 0xffffff},  {"red", 0xff0000},     {"green", 0x008000},
        {"blue", 0x0000ff},  {"yellow", 0xffff00}, {"cyan", 0x00ffff},    {"magenta", 0xff00ff},
        {"grey", 0x808080},  {"gray", 0x808080},   {"orange", 0xffa500},  {"lime", 0x00ff00}};
    for (auto& [name, rgb] : kNames)
        if (s == name) {
            out = Color::FromHex(rgb);
            return true;
        }
    return false;
}

// Byte length of the UTF-8 sequence at s[i], or 0 when it is not valid.
size_t SequenceLength(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0 means one byte, 110 two, 1110 three, 11110 four.
    // A continuation byte in lead position gives 0.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
    // Must come before the loop below, which would otherwise read past a sequence cut off at the
    // end of the text.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
    return n;
}

// The unit of layout: wrapping moves whole pieces, so a break never falls inside a UTF-8 sequence.
// `run` indexes the runs handed to Layout, where the colour is looked up.
struct Piece {
    std::string utf8;  // one code point
    int run;
    int face = 0;
};

// Either a single face or a chain; positions index the chain.
struct Faces {
    // The LayoutText overloads set one of these two pointers. With a single font every piece keeps
    // face 0, the index is ignored and no line counts as right-to-left.
    FontChain* chain = nullptr;
    TTF_Font* single = nullptr;
    TTF_Font* Face(int i) const { return chain ? chain->Face(i) : single; }
    TTF_Font* Primary() const { return chain ? chain->primary() : single; }
    bool RightToLeft(int i) const { return chain && Font::IsRightToLeft(chain->Kind(i)); }
};

// Does no checking of its own: it relies on pieces having passed SequenceLength or being the
// replacement character. The bytes E2 82 AC give 0x2000 | 0x80 | 0x2c = 0x20AC.
uint32_t CodePoint(const std::string& utf8) {
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(utf8[i])); };
    switch (utf8.size()) {
        case 1: return b(0);
        case 2: return ((b(0) & 0x1f) << 6) | (b(1) & 0x3f);
        case 3: return ((b(0) & 0x0f) << 12) | ((b(1) & 0x3f) << 6) | (b(2) & 0x3f);
        default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3f) << 12) | ((b(2) & 0x3f) << 6) | (b(3) & 0x3f);
    }
}

// Spaces, digits and ASCII punctuation belong to no script: they stay with the face before
// them, so a run of Arabic words is shaped as one piece.
bool IsNeutral(uint32_t cp) { return cp < 0x80 && !std::isalpha(static_cast<int>(cp)); }

// A null font or a failed measurement counts as zero width, so one bad stretch does not stop the
// layout.
int Width(TTF_Font* font, const std::string& s) {
    if (s.empty() || !font) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Width of pieces [from, to): each stretch of one face measured (and shaped) as a whole.
int Width(const Faces& faces, const std::vector<Piece>& pieces, size_t from, size_t to) {
    // Faces 0 0 1 0 make three measurements. Adding up single characters instead would miss
    // kerning and joined letter forms. A colour change alone does not end a stretch here.
    int w = 0;
    for (size_t i = from; i < to;) {
        size_t j = i;
        std::string s;
        while (j < to && pieces[j].face == pieces[i].face) s += pieces[j++].utf8;
        w += Width(faces.Face(pieces[i].face), s);
        i = j;
    }
    return w;
}

TextLine MakeLine(const Faces& faces, const std::vector<Piece>& pieces, size_t from, size_t to,
                  const std::vector<TextRun>& runs) {
    // Spaces at the end of a wrapped line take no room.
    while (to > from && pieces[to - 1].utf8 == " ") --to;
    // An empty range gives a line without runs or segments and with width 0; Layout still counts
    // it as a line, so blank lines keep their height.
    TextLine line;
    for (size_t i = from; i < to; ++i) {
        const int r = pieces[i].run;
        // Neighbouring runs of equal colour merge in `runs`, while `segments` below splits at each
        // change of source run or face.
        if (line.runs.empty() || line.runs.back().hasColor != runs[r].hasColor ||
            !(line.runs.back().color == runs[r].color))
            line.runs.push_back({"", runs[r].hasColor, runs[r].color});
        line.runs.back().text += pieces[i].utf8;
        // The piece before i is read only once a segment exists, which means i > from, so the
        // index never leaves the line.
        const bool newSegment = line.segments.empty() || pieces[i - 1].run != r || pieces[i - 1].face != pieces[i].face;
        if (newSegment) line.segments.push_back({"", pieces[i].face, runs[r].hasColor, runs[r].color, 0});
        line.segments.back().text += pieces[i].utf8;
    }
    // The first character that is not neutral decides the direction: "12 " followed by an Arabic
    // letter is a right-to-left line. A line of neutrals only stays left-to-right.
    for (size_t i = from; i < to; ++i)
        if (!IsNeutral(CodePoint(pieces[i].utf8))) {
            line.rightToLeft = faces.RightToLeft(pieces[i].face);
            break;
        }
    line.width = 0;
    for (TextSegment& seg : line.segments) {
        // Measured per segment because Get renders each one separately and moves on by this width.
        seg.width = Width(faces.Face(seg.face), seg.text);
        line.width += seg.width;
    }
    // A right-to-left line reads from the right: its segments are drawn in reverse order (each
    // right-to-left segment is already shaped in its own order by the face).
    if (line.rightToLeft) std::reverse(line.segments.begin(), line.segments.end());
    return line;
}

// Only the plain space offers a break; tabs and no-break spaces count as part of a word.
bool IsBlank(const Piece& p) { return p.utf8 == " "; }

// Greedy wrap of pieces [from, to) into lines no wider than wrapWidth.
void WrapParagraph(const Faces& faces, const std::vector<Piece>& pieces, size_t from, size_t to,
                   const std::vector<TextRun>& runs, int wrapWidth, std::vector<TextLine>& out) {
    // The do-while emits a line even for an empty paragraph, so two line breaks in a row show as a
    // blank line.
    size_t start = from;
    do {
        size_t end = start;
        while (end < to) {
            size_t wordEnd = end;
            while (wordEnd < to && !IsBlank(pieces[wordEnd])) ++wordEnd;
            const size_t textEnd = wordEnd;
            while (wordEnd < to && IsBlank(pieces[wordEnd])) ++wordEnd;
            // The width is taken up to textEnd, without the spaces after the word, while `end`
            // moves past them: a space at the margin never pushes its word to the next line. The
            // whole line is measured afresh each time because shaped widths do not simply add up.
            if (Width(faces, pieces, start, textEnd) <= wrapWidth) {
                end = wordEnd;
                continue;
            }
            // With earlier words on the line, the word that does not fit waits for the next one.
            // Only a word that starts the line is split: with 10-pixel letters and a width of 35
            // it gives three letters. The first letter is taken unmeasured, so the loop always
            // advances.
            if (end == start) {
                // A word wider than a whole line: as many characters as fit, at least one.
                size_t k = start + 1;
                while (k < textEnd && Width(faces, pieces, start, k + 1) <= wrapWidth) ++k;
                end = k;
            }
            break;
        }
        out.push_back(MakeLine(faces, pieces, start, end, runs));
        // Spaces at a break are dropped, so no continued line starts with one; spaces that open
        // the paragraph itself are kept.
        start = end;
        while (start < to && IsBlank(pieces[start])) ++start;
    } while (start < to);
}

TextLayout Layout(const Faces& faces, const std::vector<TextRun>& runs, int wrapWidth, float lineSpacing) {
    TextLayout layout;
    TTF_Font* font = faces.Primary();
    if (!font) return layout;
    // Comes from the primary face alone, so fallback faces do not change the line distance. A skip
    // of 47 with spacing 1.2 gives 56; the floor of 1 covers zero or negative spacing.
    layout.lineSkip = std::max(1, static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(font)) * lineSpacing)));
    // Flatten into code points, each tagged with its run and face; broken bytes become U+FFFD.
    std::vector<Piece> pieces;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        for (size_t i = 0; i < s.size();) {
            const size_t n = SequenceLength(s, i);
            // Only one byte is replaced before scanning resumes, so a broken byte cannot swallow
            // the valid text after it.
            if (n == 0) {
                pieces.push_back({"\xEF\xBF\xBD", static_cast<int>(r)});
                ++i;
                continue;
            }
            // Dropping carriage returns makes CR LF and LF line ends lay out the same.
            if (s[i] != '\r') pieces.push_back({s.substr(i, n), static_cast<int>(r)});
            i += n;
        }
    }
    // Runs front to back because a neutral piece copies the face already settled for the one
    // before it, provided that face has the glyph. After a line break `before` is -1, so each
    // paragraph starts with its own lookup.
    if (faces.chain) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            const uint32_t cp = CodePoint(pieces[i].utf8);
            const int before = i > 0 && pieces[i - 1].utf8 != "\n" ? pieces[i - 1].face : -1;
            if (IsNeutral(cp) && before >= 0 && faces.Face(before) && TTF_GlyphIsProvided32(faces.Face(before), cp))
                pieces[i].face = before;
            else
                pieces[i].face = faces.chain->FaceIndexFor(cp);
        }
    }
    size_t paragraph = 0;
    // Goes one step past the last piece to close the final paragraph: "a\n" gives two lines, and
    // no pieces at all give one empty line. The line break itself belongs to no line.
    for (size_t i = 0; i <= pieces.size(); ++i) {
        if (i < pieces.size() && pieces[i].utf8 != "\n") continue;
        if (wrapWidth <= 0)
            layout.lines.push_back(MakeLine(faces, pieces, paragraph, i, runs));
        else
            WrapParagraph(faces, pieces, paragraph, i, runs, wrapWidth, layout.lines);
        paragraph = i + 1;
    }
    for (const TextLine& l : layout.lines) layout.width = std::max(layout.width, l.width);
    const int n = static_cast<int>(layout.lines.size());
    // The last line adds the font's height instead of a full skip: three lines with skip 50 and
    // height 46 make 146.
    layout.height = n == 0 ? 0 : (n - 1) * layout.lineSkip + TTF_FontHeight(font);
    return layout;
}

}  // namespace

// Keeps a stack of open colours; text gathers in `current` and becomes a run under the top colour
// whenever the stack is about to change. "a<color=red>b</color>c" gives a, b in red, c. A colour
// left open lasts to the end of the text, and a closing tag without an open one stays as text.
std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::string current;
    auto flush = [&] {
        // Adjacent tags therefore produce no empty runs.
        if (current.empty()) return;
        TextRun run;
        run.text = std::move(current);
        run.hasColor = !stack.empty();
        if (run.hasColor) run.color = stack.back();
        runs.push_back(std::move(run));
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                Color c;
                if (tag.size() > 6 && tag.substr(0, 6) == "color=" && ParseColorValue(tag.substr(6), c)) {
                    flush();
                    stack.push_back(c);
                    i = close + 1;
                    continue;
                }
                if (tag == "/color" && !stack.empty()) {
                    // The flush has to come before the pop, and before the push above, because it
                    // takes its colour from the top of the stack.
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // Moves on by one character only, so in "<b <color=red>" the inner tag is still found
        // after the first '<' has been taken as text.
        current += text[i++];
    }
    flush();
    return runs;
}

TextLayout LayoutText(TTF_Font* font, const std::vector<TextRun>& runs, int wrapWidth, float lineSpacing) {
    Faces faces;
    faces.single = font;
    return Layout(faces, runs, wrapWidth, lineSpacing);
}

TextLayout LayoutText(FontChain& fonts, const std::vector<TextRun>& runs, int wrapWidth, float lineSpacing) {
    Faces faces;
    // The chain is borrowed for this call; the result holds only indexes into it.
    faces.chain = &fonts;
    return Layout(faces, runs, wrapWidth, lineSpacing);
}

LabelCache::~LabelCache() { Release(); }

// SDL frees textures together with their renderer, so a texture from an earlier renderer is
// already gone: its pointer is only forgotten, as destroying it would free it twice.
void LabelCache::Release() {
    if (texture && rendererId == Renderer::CurrentId()) SDL_DestroyTexture(texture);
    texture = nullptr;
}

int64_t LabelCache::totalRenders() { return labelRenders; }

// Also false for a label whose last render gave no texture, so that result is reused too. Alpha is
// never compared, since it reaches the screen through the tint alone.
bool LabelCache::Stale(const Renderer& renderer, const LabelKey& k) const {
    if (!valid || rendererId != renderer.id()) return true;
    const LabelKey& c = cached;
    if (k.text != c.text || k.pixelSize != c.pixelSize || k.bold != c.bold || k.richText != c.richText ||
        k.wrapWidth != c.wrapWidth || k.lineSpacing != c.lineSpacing || k.align != c.align || k.language != c.language)
        return true;
    // Plain labels are rendered white and tinted when drawn, so only baked colours matter.
    return bakedColors && (k.color.r != c.color.r || k.color.g != c.color.g || k.color.b != c.color.b);
}

Vector2 LabelCache::Measure(const LabelKey& key) {
    FontChain fonts(key.pixelSize, key.bold, key.language);
    if (!fonts.primary() || key.text.empty()) return {};
    // With markup off the whole text is one uncoloured run, so tags appear as written.
    const auto runs = key.richText ? ParseRichText(key.text) : std::vector<TextRun>{{key.text, false, {}}};
    const TextLayout layout = LayoutText(fonts, runs, key.wrapWidth, key.lineSpacing);
    return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
}

// The cache keeps ownership of the returned texture, which is good until the next Get with a
// changed key or renderer, or until the cache is destroyed.
SDL_Texture* LabelCache::Get(Renderer& renderer, const LabelKey& key, int& width, int& height, Color& tint) {
    if (!Stale(renderer, key)) {
        width = texWidth;
        height = texHeight;
        tint = bakedColors ? Color{1, 1, 1, key.color.a} : key.color;
        return texture;
    }
    Release();
    // The key is stored before any of the early returns: empty text or a failed render is
    // remembered as having no texture and size 0, and is not attempted again every frame.
    cached = key;
    valid = true;
    rendererId = renderer.id();
    texWidth = texHeight = 0;
    bakedColors = false;
    width = height = 0;
    tint = key.color;
    FontChain fonts(key.pixelSize, key.bold, key.language);
    TTF_Font* font = fonts.primary();
    if (!font || key.text.empty()) return nullptr;
    const auto runs = key.richText ? ParseRichText(key.text) : std::vector<TextRun>{{key.text, false, {}}};
    // One coloured run switches the whole label to baked colours; its uncoloured runs are then
    // rendered in the key's own colour rather than white.
    for (const TextRun& r : runs) bakedColors = bakedColors || r.hasColor;
    const TextLayout layout = LayoutText(fonts, runs, key.wrapWidth, key.lineSpacing);
    const int ascent = TTF_FontAscent(font);
    if (layout.width <= 0 || layout.height <= 0) return nullptr;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, 0);
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
    int y = 0;
    for (const TextLine& line : layout.lines) {
        // With a label width of 200 and a line of 120, x starts at 0, 40 or 80 for left, centre
        // and right.
        int x = key.align == LineAlign::Left ? 0 : key.align == LineAlign::Center ? (layout.width - line.width) / 2
                                                                                  : layout.width - line.width;
        for (const TextSegment& run : line.segments) {
            TTF_Font* face = fonts.Face(run.face);
            if (run.text.empty() || !face) continue;
            Color c = !bakedColors ? Color::white() : run.hasColor ? run.color : key.color;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, run.text.c_str(), SDL_Color{byte(c.r), byte(c.g), byte(c.b), 255});
            if (!glyphs) {
                Log::Warning(std::string("Text: cannot render \"") + run.text + "\": " + TTF_GetError());
                continue;
            }
            // Markup alpha scales the run's coverage; runs never overlap, so a plain copy keeps
            // the glyph edges' own alpha instead of darkening them against the empty canvas.
            if (run.hasColor && c.a < 1.0f) SDL_SetSurfaceAlphaMod(glyphs, byte(c.a));
            SDL_SetSurfaceBlendMode(glyphs, run.hasColor && c.a < 1.0f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            // Faces differ in ascent: every segment sits on the primary face's baseline.
            SDL_Rect dst{x, y + ascent - TTF_FontAscent(face), glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, canvas, &dst);
            // Advances by the measured width rather than the surface's, so segments sit where the
            // layout put them.
            x += run.width;
            SDL_FreeSurface(glyphs);
        }
        y += layout.lineSkip;
    }
    texture = SDL_CreateTextureFromSurface(renderer.sdl(), canvas);
    SDL_FreeSurface(canvas);
    if (!texture) {
        Log::Error(std::string("Text: cannot upload a label: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Sizes are stored only after a successful upload, so a repeated call for a failed label
    // reports 0 x 0.
    texWidth = width = layout.width;
    texHeight = height = layout.height;
    tint = bakedColors ? Color{1, 1, 1, key.color.a} : key.color;
    ++renderCount;
    ++labelRenders;
    return texture;
}

}  // namespace engine
