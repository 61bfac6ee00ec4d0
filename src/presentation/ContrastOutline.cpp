#include "presentation/ContrastOutline.h"

#include "engine/render/SpriteRenderer.h"
#include "presentation/ComfortSettings.h"

void ContrastOutline::LateUpdate() {
    engine::GameObject* go = outline.get();
    if (!go && !outlineName.empty()) {
        engine::Transform* found = transform()->Find(outlineName);
        if (!found && transform()->parent()) found = transform()->parent()->Find(outlineName);
        if (found) outline = go = found->gameObject();
    }
    if (!go) return;
    const bool on = ComfortSettings::HighContrast();
    // A world picture stays in the draw-order sort and only turns see-through; a widget hides.
    if (auto* sr = go->GetComponent<engine::SpriteRenderer>()) {
        sr->color.a = on ? 1.0f : 0.0f;
        return;
    }
    if (go->activeSelf() != on) go->SetActive(on);
}
