/*
 * Draws a sprite, or a plain colour block without one, whole or partly filled, and tells whether
 * it hides everything behind it. Draw and CoversScreen share DrawnRect and ask the sprite for a
 * texture at the same scale, so the opacity test looks at the picture that would be drawn. Partial
 * fills take two paths: horizontal and vertical ones shorten the rect and the texture area
 * together, radial ones go to DrawRadial as a triangle fan.
 */
#include "engine/widgets/UIImage.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetNativeSize() {
    if (!sprite) return;
    rectTransform()->SetSize(sprite->rect().size());
}

Rect Image::DrawnRect() {
    Rect r = rectTransform()->rect();
    // The height check guards the division; a 200 by 100 sprite gives an aspect of 2.
    if (preserveAspect && sprite && sprite->rect().height > 0) r = r.FitAspect(sprite->rect().width / sprite->rect().height);
    return r;
}

bool Image::CoversScreen(Renderer& renderer, const UIDrawItem& item) {
    // The alpha includes the state tint, so a faded selectable does not count as covering.
    if (drawColor().a < 1.0f || (type == ImageType::Filled && Clamp01(fillAmount) < 1.0f)) return false;
    const ScreenQuad quad = ScreenQuad::FromRect(item.localToScreen, DrawnRect());
    // Upright and not mirrored, edge to edge.
    if (std::fabs(quad.axisX.y) > 1e-4f || std::fabs(quad.axisY.x) > 1e-4f || quad.axisX.x <= 0 || quad.axisY.y <= 0)
        return false;
    const Rect b = quad.Bounds();
    const float w = static_cast<float>(renderer.width()), h = static_cast<float>(renderer.height());
    if (b.x > 0 || b.y > 0 || b.xMax() < w || b.yMax() < h) return false;
    // A plain block has no transparent texels, and its alpha was checked above.
    if (!sprite) return true;
    // The length of the vertical axis is the drawn height even under rotation. A quad 100 high at
    // output scale 2 with a sprite 50 high asks Bind for scale 4.
    const float drawn = std::hypot(quad.axisY.x, quad.axisY.y) * renderer.outputScale();
    TexelRect src;
    const SDL_Texture* tex = sprite->Bind(renderer, drawn / std::max(1.0f, sprite->rect().height), src);
    return tex && sprite->texture()->IsOpaque(tex);
}

void Image::Draw(Renderer& renderer, const UIDrawItem& item) {
    const Color c = drawColor();
    if (c.a <= 0.0f) return;
    const float fill = Clamp01(fillAmount);
    const bool filled = type == ImageType::Filled;
    if (filled && fill <= 0.0f) return;
    Rect r = DrawnRect();
    SDL_Texture* tex = renderer.whiteTexture();
    TexelRect src{0, 0, 1, 1};
    if (sprite) {
        const ScreenQuad whole = ScreenQuad::FromRect(item.localToScreen, r);
        const float drawn = std::hypot(whole.axisY.x, whole.axisY.y) * renderer.outputScale();
        tex = sprite->Bind(renderer, drawn / std::max(1.0f, sprite->rect().height), src);
    }
    // A full radial fill skips the fan and is drawn as a plain quad below.
    if (filled && fill < 1.0f && fillMethod == FillMethod::Radial360) {
        DrawRadial(renderer, item, r, tex, src, c);
        return;
    }
    if (filled && fill < 1.0f) {
        // Texture rows run downwards, rect y upwards: the two are cut from opposite ends. A plain
        // colour block has no picture to cut.
        TexelRect cut = src;
        // With width 200 and fill 0.25, a fill from the right moves x by 150 and keeps 50; the
        // texture area is cut by the same fractions, so the picture is cropped and not squeezed.
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == FillOrigin::Right) {
                r.x += r.width * (1 - fill);
                cut.x += cut.w * (1 - fill);
            }
            r.width *= fill;
            cut.w *= fill;
        } else {
            // With height 100 and fill 0.25, a fill from the top raises y by 75 and keeps the
            // first quarter of the texture rows; one from the bottom leaves y and skips the first
            // three quarters.
            if (fillOrigin == FillOrigin::Top)
                r.y += r.height * (1 - fill);
            else
                cut.y += cut.h * (1 - fill);
            r.height *= fill;
            cut.h *= fill;
        }
        if (sprite) src = cut;
    }
    if (sprite)
        renderer.Draw(tex, src, ScreenQuad::FromRect(item.localToScreen, r), c);
    else
        renderer.Fill(ScreenQuad::FromRect(item.localToScreen, r), c);
}

// Builds a fan from the rect's centre to points on its border. Angles are measured on the unit
// square and stretched with the rect, so in a wide rect they are not true screen angles.
void Image::DrawRadial(Renderer& renderer, const UIDrawItem& item, const Rect& r, SDL_Texture* tex, const TexelRect& src,
                       Color c) {
    int tw = 1, th = 1;
    // The pixel size turns the source rect into texture coordinates from 0 to 1.
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float pi = 3.14159265358979f;
    static const float kStartAngle[] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
    const float start = kStartAngle[std::clamp(fillOrigin, 0, 3)];
    const float sweep = Clamp01(fillAmount) * 2 * pi;
    // Angles grow counter-clockwise with y upwards, so clockwise is negative.
    const float dir = fillClockwise ? -1.0f : 1.0f;
    // The sweep is measured on the unit square, so the rect's corners fall at 45° steps.
    std::vector<float> angles{0};
    // The corners are added as points of their own, or the fan would cut them off. A fill of 0.5
    // gives 0°, 45°, 135° and 180°.
    for (float a = pi / 4; a < sweep; a += pi / 2) angles.push_back(a);
    angles.push_back(sweep);
    std::vector<TexturedPoint> pts;
    auto add = [&](float u, float v) {
        const Vector3 p = item.localToScreen.Apply({r.x + u * r.width, r.y + v * r.height, 0});
        pts.push_back({{p.x, p.y},
                       {(src.x + u * src.w) / static_cast<float>(tw), (src.y + (1 - v) * src.h) / static_cast<float>(th)}});
    };
    add(0.5f, 0.5f);
    for (float a : angles) {
        const float phi = start + dir * a;
        const float dx = std::cos(phi), dy = std::sin(phi);
        // Stretches the direction until its longer component is 0.5, which puts the point on the
        // square's border: at 45°, k is about 0.707 and both offsets are 0.5, the corner.
        const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        add(0.5f + dx * k, 0.5f + dy * k);
    }
    // The centre was added first, so all triangles share it.
    renderer.DrawFan(tex, pts.data(), static_cast<int>(pts.size()), c);
}

}  // namespace engine
