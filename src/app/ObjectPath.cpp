/*
 * Turns a written path into one scene object, brings that object into view and gives the point on
 * the screen where it lies. The path search narrows a set of candidates name by name and accepts
 * the result only if a single object is left. Scrolling changes the layout, so a centre has to be
 * asked for after it, not before.
 */
#include "app/ObjectPath.h"

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UIScrollRect.h"
#include "engine/core/World.h"

namespace app {

namespace {

// An inactive object hides its whole subtree from the search. includeSelf is false only for the
// starting object of a later name, so "A/A" needs a second A below the first.
void CollectNamed(engine::GameObject* go, const std::string& name, bool includeSelf,
                  std::vector<engine::GameObject*>& out) {
    if (!go->activeInHierarchy()) return;
    if (includeSelf && go->name() == name) out.push_back(go);
    for (engine::Transform* c : go->transform()->Children()) CollectNamed(c->gameObject(), name, true, out);
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= lets a trailing slash yield an empty last name: "A/" gives "A" and "", which
    // FindByPath refuses. An empty path gives one empty name, so parts[0] exists.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

}  // namespace

engine::GameObject* FindByPath(const std::string& path, std::string& error) {
    std::vector<std::string> parts = Split(path);
    if (std::any_of(parts.begin(), parts.end(), [](const std::string& p) { return p.empty(); })) {
        error = "'" + path + "' has an empty name in it";
        return nullptr;
    }
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* root : engine::World::Roots()) CollectNamed(root, parts[0], true, found);
    for (size_t i = 1; i < parts.size(); ++i) {
        std::vector<engine::GameObject*> next;
        for (engine::GameObject* go : found) CollectNamed(go, parts[i], false, next);
        // Nested candidates reach the same object more than once: with a List inside a List,
        // "List/Row" finds the inner Row twice. Without this step it would be refused as two
        // objects.
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        found.swap(next);
    }
    if (found.empty()) {
        error = "'" + path + "' matches no active object";
        return nullptr;
    }
    if (found.size() > 1) {
        error = "'" + path + "' matches " + std::to_string(found.size()) + " objects; name a parent to tell them apart";
        return nullptr;
    }
    return found.front();
}

}  // namespace app

namespace app {

void ScrollIntoView(engine::GameObject* go) {
    auto* target = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!target) return;
    // Goes from the innermost list outwards and reads both rectangles afresh at each one, since an
    // inner scroll has moved the target.
    for (engine::Transform* t = go->transform()->parent(); t; t = t->parent()) {
        auto* scroll = t->gameObject()->GetComponent<engine::ScrollRect>();
        if (!scroll || !scroll->content) continue;
        engine::RectTransform* view = scroll->viewport ? scroll->viewport.get() : t->gameObject()->GetComponent<engine::RectTransform>();
        if (!view) continue;
        const engine::Rect v = view->screenRect(), r = target->screenRect();
        // Screen pixels to the content's own units, through the view's scale on the screen.
        const float scale = view->rect().height > 0 ? v.height / view->rect().height : 1.0f;
        // Only the vertical offset is handled. A row 30 pixels below a view drawn at scale 0.5
        // gives dy 30 and moves the content by 60 units. A target that sticks out at both ends is
        // aligned by its bottom edge.
        float dy = 0;
        if (r.y < v.y) dy = v.y - r.y;                       // below the view: content goes up
        else if (r.yMax() > v.yMax()) dy = v.yMax() - r.yMax();  // above it: content goes down
        if (dy == 0 || scale <= 0) continue;
        scroll->StopMovement();
        engine::RectTransform* content = scroll->content.get();
        const engine::Vector2 p = content->anchoredPosition();
        content->SetAnchoredPosition({p.x, p.y + dy / scale});
        // Brings the layout up to date before the next list outwards measures the target.
        engine::Canvas::UpdateLayouts();
    }
}

// Needs a non-null object. One without a RectTransform is projected through the main camera, and
// without that camera there is no centre.
std::optional<engine::Vector2> ScreenCentre(engine::GameObject* go) {
    if (auto* rt = go->GetComponent<engine::RectTransform>()) {
        const engine::Rect r = rt->screenRect();
        return engine::Vector2{r.x + r.width / 2, r.y + r.height / 2};
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    const engine::Vector3 p = cam->WorldToScreenPoint(go->transform()->position());
    return engine::Vector2{p.x, p.y};
}

}  // namespace app
