/*
 * Sets the sprite's flip from world scale after the frame's updates.
 */
#include "presentation/KeepReadable.h"

#include "engine/render/SpriteRenderer.h"

void KeepReadable::LateUpdate() {
    if (auto* renderer = GetComponent<engine::SpriteRenderer>())
        renderer->flipX = transform()->lossyScale().x < 0;
}
