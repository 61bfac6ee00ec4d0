// A text label: NanumGothic (with fallbacks for other scripts) at a font size in canvas pixels, a colour, alignment inside its rect,
// wrapping at the rect's width and "<color=#rrggbb>…</color>" markup. The rendered label is kept
// as one texture and made again only when its text, size, style, wrap width or (for labels with
// markup) colour changes; an unchanged label costs one blit a frame. Fields are plain: assign
// them and the label follows at the next draw.
#pragma once

#include <string>

#include "engine/render/TextRender.h"
#include "engine/widgets/UIGraphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
public:
    // Labels do not take presses unless asked: a counter over the field must not swallow taps.
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1.0f;
    // Language of the text ("ja", "zh-Hans", "ar"...): its script's face is tried first. "" for
    // the game's own labels (NanumGothic first).
    std::string language;
    // Best fit: the label is drawn at the largest size from bestFitMinSize up to its scaled
    // fontSize at which it stays on one line inside its rect (for figures that grow long).
    bool bestFit = false;
    int bestFitMinSize = 10;

    // Size of the text laid out unwrapped / wrapped at the rect's width, in canvas pixels.
    float preferredWidth();
    float preferredHeight();
    // Times this label has been rendered to a texture.
    int renderCount() const { return label.renders(); }
    // Labels rendered in the whole process.
    static int64_t totalRenderCount() { return LabelCache::totalRenders(); }

    void Draw(Renderer& renderer, const UIDrawItem& item) override;

    // Every label's font size is multiplied by this (1 by default); a label grows only as far as
    // its rect holds it, and never shrinks below its own fontSize.
    static void SetGlobalScale(float scale);
    static float globalScale() { return textScale; }
    // The font size this label is drawn at inside a rect of that size, on an output of
    // `outputScale` device pixels per canvas pixel (fonts are rasterised at whole device pixel
    // sizes, so a label that just fits at one scale can break a line at another).
    int FittedSize(float rectWidth, float rectHeight, float outputScale = 1);

private:
    LabelKey KeyFor(float outputScale, float wrapWidth, int size = 0) const;
    // Whether every word of the text (but those of scripts broken between letters) is at most
    // `width` wide at `size`, on an output of `outputScale`.
    bool WordsFit(int size, float width, float outputScale) const;
    LabelCache label;
    static inline float textScale = 1;
    // The last fit, kept until the text, size, rect or scale changes (measuring renders glyphs).
    struct Fit {
        std::string text;
        int fontSize = 0;
        float width = -1, height = -1, scale = 0, output = 0;
        int size = 0;
    } fit;
};

}  // namespace engine
