#include "engine/widgets/UIText.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower

// A letter of the scripts that break lines between letters (kana, CJK ideographs and their
// punctuation, U+3000..U+9FFF, full-width forms): a UTF-8 lead byte 0xE3..0xE9, or 0xEF for U+F900..U+FFEF.
bool BreaksBetweenLetters(const std::string& word) {
    for (unsigned char c : word)
        if ((c >= 0xE3 && c <= 0xE9) || c == 0xEF) return true;
    return false;
}

}  // namespace

bool Text::WordsFit(int size, float width, float outputScale) const {
    LabelKey k = KeyFor(outputScale, 0, size);
    k.wrapWidth = 0;
    const std::string all = k.text;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find_first_of(" \n\t", start);
        if (end == std::string::npos) end = all.size();
        if (end > start) {
            k.text = all.substr(start, end - start);
            if (!BreaksBetweenLetters(k.text) && LabelCache::Measure(k).x > width * outputScale + 0.5f) return false;
        }
        start = end + 1;
    }
    return true;
}

LabelKey Text::KeyFor(float outputScale, float wrapWidth, int size) const {
    LabelKey k;
    k.text = text;
    k.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size > 0 ? size : fontSize) * outputScale)));
    k.bold = fontStyle == FontStyle::Bold;
    k.richText = richText;
    k.color = color;
    k.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1, static_cast<int>(std::floor(wrapWidth * outputScale + 0.01f))) : 0;
    k.lineSpacing = lineSpacing;
    k.align = static_cast<LineAlign>(Column(alignment));
    k.language = language;
    return k;
}

float Text::preferredWidth() {
    LabelKey k = KeyFor(1.0f, 0);
    k.wrapWidth = 0;
    return LabelCache::Measure(k).x;
}

float Text::preferredHeight() { return LabelCache::Measure(KeyFor(1.0f, rectTransform()->rect().width)).y; }

void Text::Draw(Renderer& renderer, const UIDrawItem& item) {
    // A covered label is not rendered until it shows.
    if (text.empty() || color.a * stateTint.a <= 0.0f || renderer.covered()) return;
    const float out = renderer.outputScale();
    const Rect r = rectTransform()->rect();
    int w = 0, h = 0;
    Color tint;
    SDL_Texture* tex = label.Get(renderer, KeyFor(out, r.width, FittedSize(r.width, r.height, out)), w, h, tint);
    if (!tex) return;
    const float lw = static_cast<float>(w) / out, lh = static_cast<float>(h) / out;
    const int col = Column(alignment), row = Row(alignment);
    const float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - lw) * 0.5f : r.xMax() - lw;
    const float y = row == 0 ? r.yMax() - lh : row == 1 ? r.y + (r.height - lh) * 0.5f : r.y;
    ScreenQuad quad = ScreenQuad::FromRect(item.localToScreen, {x, y, lw, lh});
    // An upright, unscaled label lands on whole device pixels, or linear filtering blurs it.
    if (std::fabs(quad.axisX.y) < 1e-3f && std::fabs(quad.axisX.x - lw) < 1e-2f && std::fabs(quad.axisY.y - lh) < 1e-2f) {
        const float left = std::round((quad.center.x - lw * 0.5f) * out) / out;
        const float bottom = std::round((quad.center.y - lh * 0.5f) * out) / out;
        quad.center = {left + lw * 0.5f, bottom + lh * 0.5f};
    }
    renderer.Draw(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)}, quad, Multiply(tint, stateTint));
}

void Text::SetGlobalScale(float scale) { textScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 3.0f) : 1.0f; }

int Text::FittedSize(float rectWidth, float rectHeight, float outputScale) {
    if ((textScale == 1.0f && !bestFit) || fontSize <= 0 || text.empty()) return fontSize;
    if (!(outputScale > 0)) outputScale = 1;
    if (fit.text == text && fit.fontSize == fontSize && fit.width == rectWidth && fit.height == rectHeight &&
        fit.scale == textScale && fit.output == outputScale)
        return fit.size;
    // Measured as drawn: in device pixels, against the rect in device pixels.
    const float width = rectWidth * outputScale, height = rectHeight * outputScale;
    const int floor = bestFit ? std::min(fontSize, std::max(1, bestFitMinSize)) : fontSize;
    int size = static_cast<int>(std::lround(static_cast<float>(fontSize) * textScale));
    // Down in small steps from the scaled size to the smallest allowed, the first that fits.
    for (; size > floor; size -= std::max(1, size / 24)) {
        LabelKey k = KeyFor(outputScale, rectWidth, size);
        if (bestFit) k.wrapWidth = 0;
        const Vector2 m = LabelCache::Measure(k);
        // A wrapping label grows only while no word gets wider than its box (it would be broken
        // between letters).
        const bool fitsWide = horizontalOverflow == HorizontalWrapMode::Wrap && !bestFit
                                  ? WordsFit(size, rectWidth, outputScale)
                                  : m.x <= width + 0.5f;
        if (fitsWide && m.y <= height + 0.5f) break;
    }
    size = std::max(size, floor);
    fit = {text, fontSize, rectWidth, rectHeight, textScale, outputScale, size};
    return size;
}

}  // namespace engine
