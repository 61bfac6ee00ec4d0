// A picture (or a plain colour block when it has no sprite) filling its rect, optionally
// partly filled: horizontal, vertical or radial fill for gauges and cool-down dials.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/widgets/UIGraphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// fillOrigin values per method.
struct FillOrigin {
    static constexpr int Left = 0, Right = 1;                        // Horizontal
    static constexpr int Bottom = 0, Top = 1;                        // Vertical
    static constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;  // Radial360
};

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    // 0..1, used when type is Filled.
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Keeps the sprite's proportions inside the rect (centred).
    bool preserveAspect = false;

    // Sizes the rect to the sprite's natural pixel size.
    void SetNativeSize();
    void Draw(Renderer& renderer, const UIDrawItem& item) override;
    bool CoversScreen(Renderer& renderer, const UIDrawItem& item) override;

private:
    // The rect the picture is drawn in (the rect, or its aspect-fitted part).
    Rect DrawnRect();
    void DrawRadial(Renderer& renderer, const UIDrawItem& item, const Rect& r, SDL_Texture* tex, const TexelRect& src,
                    Color c);
};

}  // namespace engine
