/*
 * Turns the enabled canvases into one flat list of graphics, bottom first, which serves both
 * drawing and hit testing. Canvases join a shared list while enabled; the static passes pick out
 * the roots and sort them. UpdateLayouts fits each root to the screen or its camera and sizes the
 * widgets from the parents down. CollectFrame then gathers the items and looks for one that hides
 * all beneath it, and DrawAll draws them. Layout comes before collecting, since an item carries
 * its finished matrix and clip rect.
 */
#include "engine/widgets/Canvas.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UIGraphic.h"
#include "engine/widgets/UIScrollRect.h"

namespace engine {

namespace {

// Canvases between OnEnable and OnDisable, as raw pointers in the order they were enabled; the
// destructor also takes its canvas out, so no dead pointer stays behind.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}

int drawnGraphics = 0;

// A child's rect is worked out from its parent's finished one, hence parents first. Testing
// activeSelf is enough, because an inactive object ends the descent. Children of an object without
// a RectTransform get an empty parent rect.
void LayoutSubtree(Transform* t, const Rect& parentRect) {
    for (Transform* child : t->Children()) {
        GameObject* go = child->gameObject();
        if (!go->IsAlive() || !go->activeSelf()) continue;
        if (auto* rt = go->GetComponent<RectTransform>()) {
            rt->SyncWithParentRect(parentRect);
            LayoutSubtree(child, rt->rect());
        } else {
            LayoutSubtree(child, {});
        }
    }
}

// The clip is passed by value, so a mask narrows it for its own descendants and leaves siblings
// alone. A nested canvas is walked like any other object: its sortingOrder plays no part.
void Walk(const Transform* t, const Affine& screenFromWorld, bool clipped, Rect clip, std::vector<UIDrawItem>& out) {
    const GameObject* go = t->gameObject();
    if (!go->IsAlive() || !go->activeInHierarchy()) return;
    const RectMask2D* mask = nullptr;
    bool haveMatrix = false;
    Affine m;
    for (const auto& c : go->Components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            if (!haveMatrix) {
                m = screenFromWorld * t->LocalToWorld();
                haveMatrix = true;
            }
            out.push_back({g, m, clipped, clip});
        } else if (auto* k = dynamic_cast<const RectMask2D*>(c.get())) {
            mask = k;
        }
    }
    // Applied after the component loop, so a graphic on the mask's own object is not cut by it.
    // Nested masks intersect: x from 0 to 100 around x from 50 to 200 leaves 50 to 100. A rotated
    // mask clips to the bounds of its quad.
    if (mask) {
        if (auto* rt = go->GetComponent<RectTransform>()) {
            if (!haveMatrix) m = screenFromWorld * t->LocalToWorld();
            const Rect own = ScreenQuad::FromRect(m, rt->rect()).Bounds();
            clip = clipped ? Rect::Intersect(clip, own) : own;
            clipped = true;
        }
    }
    for (const Transform* child : t->Children()) Walk(child, screenFromWorld, clipped, clip, out);
}

}  // namespace

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    FollowCamera();
}

void Canvas::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Canvas::~Canvas() { OnDisable(); }

bool Canvas::isRootCanvas() const {
    for (const Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Camera* Canvas::CameraToFollow() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    if (Camera* c = worldCamera.get()) return c;
    return Camera::main();
}

Affine Canvas::ScreenFromWorld() const {
    if (Camera* c = CameraToFollow()) return c->WorldToScreenMatrix();
    return {};
}

// Overlay mode centres the root at scale 1: (540, 960) on a 1080×1920 screen. With a camera of 100
// pixels per unit the scale is 0.01, so 1080 pixels span 10.8 world units. A camera-mode canvas
// that finds no camera is placed as in overlay mode.
void Canvas::FollowCamera() {
    if (!isRootCanvas()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    rt->MakeLayoutRoot({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    Vector3 pos{Screen::width() * 0.5f, Screen::height() * 0.5f, 0};
    float scale = 1;
    if (Camera* c = CameraToFollow()) {
        const Vector3 cam = c->transform()->position();
        pos = {cam.x, cam.y, 0};
        scale = 1.0f / c->pixelsPerUnit();
    }
    Transform* t = transform();
    if (!(t->position() == pos)) t->SetPosition(pos);
    const Vector3 s{scale, scale, 1};
    if (!(t->localScale() == s)) t->SetLocalScale(s);
}

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Enabled())
        if (c->IsAlive() && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Enabling a canvas again moves it to the end of the list; the id keeps its place among
        // equal sorting orders.
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

void Canvas::UpdateLayouts() {
    for (Canvas* c : RootCanvasesInOrder()) {
        c->FollowCamera();
        if (auto* rt = c->GetComponent<RectTransform>()) LayoutSubtree(c->transform(), rt->rect());
    }
}

void Canvas::CollectFrom(std::vector<UIDrawItem>& out) const { Walk(transform(), ScreenFromWorld(), false, {}, out); }

void Canvas::CollectGraphics(std::vector<UIDrawItem>& out) {
    for (Canvas* c : RootCanvasesInOrder()) c->CollectFrom(out);
}

namespace {

// The items point at live graphics, which must not be destroyed between CollectFrame and DrawAll.
struct FrameGraphics {
    std::vector<UIDrawItem> items;
    size_t cover = 0;  // the first item drawn uncovered
    bool collected = false;
};

FrameGraphics& Frame() {
    static FrameGraphics frame;
    return frame;
}

}  // namespace

bool Canvas::CollectFrame(Renderer& renderer) {
    FrameGraphics& f = Frame();
    f.items.clear();
    CollectGraphics(f.items);
    f.cover = 0;
    f.collected = true;
    const bool wasCovered = renderer.covered();
    renderer.SetCovered(false);
    bool found = false;
    for (size_t i = f.items.size(); i-- > 0 && !found;) {
        const UIDrawItem& item = f.items[i];
        // A clipped graphic may leave part of the screen showing, so it cannot be the cover.
        if (item.clipped) continue;
        if (item.graphic->CoversScreen(renderer, item)) {
            f.cover = i;
            found = true;
        }
    }
    renderer.SetCovered(wasCovered);
    return found;
}

void Canvas::DrawAll(Renderer& renderer) {
    FrameGraphics& f = Frame();
    // After an earlier CollectFrame the covered state is whatever the caller set from its result.
    // The flag is used up here, so a frame without that call collects anew.
    if (!f.collected) renderer.SetCovered(CollectFrame(renderer));
    f.collected = false;
    drawnGraphics = 0;
    for (size_t i = 0; i < f.items.size(); ++i) {
        const UIDrawItem& item = f.items[i];
        // With five items and the cover at 3, items 0 to 2 are drawn covered, 3 and 4 uncovered.
        // Without a cover the index is 0 and the state is cleared before the first item.
        if (i == f.cover) renderer.SetCovered(false);
        if (item.clipped) renderer.PushClip(item.clip);
        item.graphic->Draw(renderer, item);
        if (item.clipped) renderer.PopClip();
        ++drawnGraphics;
    }
    renderer.SetCovered(false);
}

int Canvas::drawnLastFrame() { return drawnGraphics; }

Affine Canvas::ScreenFromWorldFor(const Transform* t) {
    const Canvas* root = nullptr;
    // Goes on past the first canvas found: the last one met on the way up is the root.
    for (const Transform* p = t; p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    if (root) return root->ScreenFromWorld();
    if (Camera* cam = Camera::main()) return cam->WorldToScreenMatrix();
    return {};
}

}  // namespace engine
