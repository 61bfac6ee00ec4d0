/*
 * Turns anchors, pivot, size delta and anchored position into the Transform's local position, and
 * reads that position back to notice moves made from elsewhere. Sync does both: Adopt compares the
 * Transform with the last position written and derives a new anchored position when they differ,
 * then Apply writes the target. The setters sync before changing a field, so an outside move is
 * measured against the old layout. Sizes are not stored but worked out through the parents on
 * demand, and screen queries go through LocalToScreen.
 */
#include "engine/widgets/RectTransform.h"

#include "engine/widgets/Canvas.h"

namespace engine {

namespace {

// Looks at the direct parent only: a plain object in between hides any rect transform further up.
RectTransform* ParentRectTransform(const Transform* t) {
    const Transform* p = t->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void RectTransform::Awake() { Sync(); }

Rect RectTransform::ParentRect() const {
    if (RectTransform* p = ParentRectTransform(transform())) return p->rect();
    return {};
}

// With anchors 0 to 1, a parent 400 wide and a delta of -40, the width is 360. A layout root has
// no parent to follow, so its delta is its size.
Vector2 RectTransform::SizeIn(const Rect& parent) const {
    if (layoutRoot) return delta;
    return {(aMax.x - aMin.x) * parent.width + delta.x, (aMax.y - aMin.y) * parent.height + delta.y};
}

// For a parent rect from x = -200 to 200 and anchors 0 to 1, a pivot of 0.5 gives 0 and a pivot of
// 0 gives -200. With equal anchors the pivot drops out.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    const float x0 = parent.x + aMin.x * parent.width, x1 = parent.x + aMax.x * parent.width;
    const float y0 = parent.y + aMin.y * parent.height, y1 = parent.y + aMax.y * parent.height;
    return {x0 + (x1 - x0) * pivotPoint.x, y0 + (y1 - y0) * pivotPoint.y};
}

// Recursive through ParentRect and rect, up to a layout root or a parent without a rect transform,
// so the cost grows with depth.
Vector2 RectTransform::size() const { return SizeIn(layoutRoot ? Rect{} : ParentRect()); }

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return {-pivotPoint.x * s.x, -pivotPoint.y * s.y, s.x, s.y};
}

void RectTransform::Adopt(const Rect& parent) {
    const Vector3 lp = transform()->localPosition();
    // After a parent resize the Transform still holds the last written position, so nothing is
    // adopted here and the anchored position survives; Apply then moves the object.
    if (!written || lp.x != writtenLocal.x || lp.y != writtenLocal.y) {
        // First sight, or moved through the Transform: the position it has now is the layout's.
        const Vector2 ref = AnchorReference(parent);
        anchored = {lp.x - ref.x, lp.y - ref.y};
        writtenLocal = {lp.x, lp.y};
        written = true;
    }
}

void RectTransform::Apply(const Rect& parent) {
    const Vector2 ref = AnchorReference(parent);
    const Vector2 target{ref.x + anchored.x, ref.y + anchored.y};
    const Vector3 lp = transform()->localPosition();
    // Only real changes touch the Transform: each write dirties the whole subtree's matrices.
    if (lp.x != target.x || lp.y != target.y) transform()->SetLocalPosition({target.x, target.y, lp.z});
    // Recorded even when the Transform was already right, or the next Adopt would take the
    // position for an outside move.
    writtenLocal = target;
    written = true;
}

void RectTransform::Sync() {
    if (layoutRoot) return;
    SyncWithParentRect(ParentRect());
}

void RectTransform::SyncWithParentRect(const Rect& parentRect) {
    if (layoutRoot) return;
    Adopt(parentRect);
    Apply(parentRect);
}

void RectTransform::SyncSubtree() {
    // A change of size or anchors moves the anchor points of everything below at once, so that
    // positions read before the next frame's layout pass are already right.
    Sync();
    // The descent stops at a child without a rect transform; what lies below it sees an empty
    // parent rect and does not depend on this one.
    for (Transform* child : transform()->Children())
        if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) rt->SyncSubtree();
}

Vector2 RectTransform::anchoredPosition() {
    Sync();
    return anchored;
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, aMax); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(aMin, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    aMin = min;
    aMax = max;
    SyncSubtree();
}

void RectTransform::SetPivot(Vector2 v) {
    Sync();
    pivotPoint = v;
    SyncSubtree();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    delta = v;
    SyncSubtree();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    anchored = v;
    // The size stays the same, so the children's anchor points do not move and only this object is
    // written.
    if (!layoutRoot) Apply(ParentRect());
}

void RectTransform::SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
    // Needed although every field is overwritten: it marks the present position as known.
    // Otherwise the Adopt inside SyncSubtree would replace the new anchored position with one
    // derived from the Transform.
    Sync();
    aMin = anchorMin;
    aMax = anchorMax;
    pivotPoint = pivot;
    delta = sizeDelta;
    anchored = anchoredPosition;
    SyncSubtree();
}

void RectTransform::Stretch() { SetLayout({0, 0}, {1, 1}, pivotPoint, {0, 0}, {0, 0}); }

// The inverse of SizeIn: for a width of 360 under a 400 wide parent with anchors 0 to 1, the delta
// becomes -40.
void RectTransform::SetSize(Vector2 s) {
    const Rect parent = layoutRoot ? Rect{} : ParentRect();
    const Vector2 anchoredPart = layoutRoot ? Vector2{} : Vector2{(aMax.x - aMin.x) * parent.width, (aMax.y - aMin.y) * parent.height};
    SetSizeDelta({s.x - anchoredPart.x, s.y - anchoredPart.y});
}

void RectTransform::MakeLayoutRoot(Vector2 s) {
    // Set first, so that the SyncSubtree below leaves this object's own Transform alone and lays
    // out the children only.
    layoutRoot = true;
    aMin = aMax = pivotPoint = {0.5f, 0.5f};
    // Repeated calls with the same size skip the walk through the subtree.
    if (!(delta == s)) {
        delta = s;
        SyncSubtree();
    }
}

Affine RectTransform::LocalToScreen() const { return Canvas::ScreenFromWorldFor(transform()) * transform()->LocalToWorld(); }

void RectTransform::GetScreenCorners(Vector2 corners[4]) const {
    const Affine m = LocalToScreen();
    const Rect r = rect();
    const Vector2 local[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    for (int i = 0; i < 4; ++i) corners[i] = m.Apply({local[i].x, local[i].y, 0}).xy();
}

// For a rotated widget the box is larger than the widget: a 100 by 100 square turned by 45° gives
// about 141 by 141.
Rect RectTransform::screenRect() const {
    Vector2 c[4];
    GetScreenCorners(c);
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    return LocalToScreen().Inverse().Apply({screen.x, screen.y, 0}).xy();
}

// Tested in local space, so rotated and scaled widgets are hit by their true shape and not by
// their bounding box.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const { return rect().Contains(ScreenToLocal(screen)); }

}  // namespace engine
