// Draw order of a character from where it stands: one further right or lower is drawn over one
// further left or higher. Put on a character template's root; every sprite renderer below it keeps
// its authored order as an offset.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

class CharacterSort : public engine::Component {
public:
    struct SpriteEntry {
        engine::Handle<engine::SpriteRenderer> renderer;
        int sortOrder = 0;  // the renderer's draw order as authored
    };

    // ---- template value ----
    // Keep the order up to date after every frame (characters that move); otherwise it is set once.
    bool useUpdateLate = false;

    // ---- state ----
    std::vector<SpriteEntry> spriteList;

    // Creation: collects the renderers of this object and everything below it, then sets the orders.
    void Awake() override;
    // After every frame's updates: sets the orders again when useUpdateLate is on.
    void LateUpdate() override;
    // Each renderer's order becomes trunc((x - y) * 100) + 1000 + its authored order.
    void SetSortOrder();
    // The order a renderer with authored order `sortOrder` gets at world point (x, y).
    static int SortOrderAt(float x, float y, int sortOrder);
};
