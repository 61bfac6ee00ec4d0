// Layout of a widget inside its parent's rectangle: anchors (fractions of the parent rect),
// a pivot (fraction of its own rect), a size delta and an anchored position, in canvas pixels.
//
//   size              = (anchorMax - anchorMin) * parentSize + sizeDelta
//   local position    = anchor point + anchoredPosition, where the anchor point is the pivot's
//                       place in the anchor box (a single point when anchorMin == anchorMax)
//
// The object's Transform stays the one source of position, rotation and scale: the rect transform
// writes the local position that its anchors give, and when game code moves the Transform itself
// (SetPosition, SetLocalPosition) the move is adopted as a new anchoredPosition. When the parent
// rect changes size, the anchoredPosition is kept and the local position follows, as it should
// for anchored layouts. A parent without a rect transform counts as a zero-sized rect at its origin.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return aMin; }
    Vector2 anchorMax() const { return aMax; }
    Vector2 pivot() const { return pivotPoint; }
    Vector2 sizeDelta() const { return delta; }
    Vector2 anchoredPosition();
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    // Both anchors at one point of the parent rect.
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Everything at once (the usual way to place a widget).
    void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);
    // Fills the parent rect exactly.
    void Stretch();

    // Size after anchoring.
    Vector2 size() const;
    // Sets the size delta that gives this size with the current anchors.
    void SetSize(Vector2 s);
    // The rect in this object's own space (origin at the pivot).
    Rect rect() const;

    // Local space to reference pixels on screen (through the canvas, or the main camera when
    // the object is under no canvas).
    Affine LocalToScreen() const;
    // Screen corners, in the order lower-left, upper-left, upper-right, lower-right.
    void GetScreenCorners(Vector2 corners[4]) const;
    // Bounding box of the screen corners.
    Rect screenRect() const;
    // A screen point in this object's local space.
    Vector2 ScreenToLocal(Vector2 screen) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Writes the local position the layout gives, first adopting any move made through the
    // Transform. The canvas calls it top-down every frame with the parent's rect.
    void Sync();
    void SyncWithParentRect(const Rect& parentRect);

    // Set by a root canvas on its own rect transform: a fixed screen-sized rect that follows no parent.
    void MakeLayoutRoot(Vector2 size);
    bool isLayoutRoot() const { return layoutRoot; }

    void Awake() override;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parent) const;
    Vector2 SizeIn(const Rect& parent) const;
    void Adopt(const Rect& parent);
    void Apply(const Rect& parent);
    void SyncSubtree();

    Vector2 aMin{0.5f, 0.5f};
    Vector2 aMax{0.5f, 0.5f};
    Vector2 pivotPoint{0.5f, 0.5f};
    Vector2 delta{100, 100};
    Vector2 anchored;
    Vector2 writtenLocal;
    bool written = false;
    bool layoutRoot = false;
};

}  // namespace engine
