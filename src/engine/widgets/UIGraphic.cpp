/*
 * Finds or adds the rect transform a graphic needs, keeps a handle to it, and hit-tests against
 * its plain rectangle.
 */
#include "engine/widgets/UIGraphic.h"

namespace engine {

void Graphic::Awake() { rectTransform(); }

RectTransform* Graphic::rectTransform() {
    if (RectTransform* r = rt.get()) return r;
    RectTransform* r = GetComponent<RectTransform>();
    if (!r) r = gameObject()->AddComponent<RectTransform>();
    rt = r;
    return r;
}

bool Graphic::HitLocal(Vector2 local) { return rectTransform()->rect().Contains(local); }

}  // namespace engine
