// Base of everything a canvas draws (images, labels): colour, hit-test flag, and the tint that a
// selectable lays over it for its state.
#pragma once

#include "engine/widgets/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/widgets/RectTransform.h"
#include "engine/render/Renderer.h"

namespace engine {

// Component-wise product (tints multiply).
constexpr Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

class Graphic : public Component {
public:
    Color color = Color::white();
    // Whether presses land on this graphic. A fully transparent graphic still takes them, which
    // is how popups block what lies behind them.
    bool raycastTarget = true;
    // Multiplied into the colour when drawn; set by a selectable for its state.
    Color stateTint = Color::white();

    // This object's rect transform (added when missing).
    RectTransform* rectTransform();
    Color drawColor() const { return Multiply(color, stateTint); }
    // Whether a screen point (already in this graphic's local space) hits it.
    virtual bool HitLocal(Vector2 local);
    virtual void Draw(Renderer& renderer, const UIDrawItem& item) = 0;
    // Whether this graphic, drawn as `item`, hides the whole reference area (opaque, upright,
    // edge to edge); it may make its picture to tell.
    virtual bool CoversScreen(Renderer& renderer, const UIDrawItem& item) {
        (void)renderer;
        (void)item;
        return false;
    }

    void Awake() override;

private:
    Handle<RectTransform> rt;
};

}  // namespace engine
