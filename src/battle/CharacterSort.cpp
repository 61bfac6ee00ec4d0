#include "battle/CharacterSort.h"

namespace {

// Keeps every order positive on the field, whatever side of the origin a character stands on.
constexpr int kBaseOrder = 1000;
// Order steps per world unit of (x - y).
constexpr float kOrdersPerUnit = 100.0f;

}  // namespace

void CharacterSort::Awake() {
    spriteList.clear();
    // Hidden parts (a seed picture, an aura shown later) get their order too.
    for (engine::SpriteRenderer* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        spriteList.push_back({r, r->sortingOrder});
    SetSortOrder();
}

void CharacterSort::LateUpdate() {
    if (useUpdateLate) SetSortOrder();
}

int CharacterSort::SortOrderAt(float x, float y, int sortOrder) {
    return static_cast<int>((x - y) * kOrdersPerUnit) + kBaseOrder + sortOrder;
}

void CharacterSort::SetSortOrder() {
    const engine::Vector3 p = transform()->position();
    for (SpriteEntry& entry : spriteList)
        if (engine::SpriteRenderer* r = entry.renderer.get()) r->sortingOrder = SortOrderAt(p.x, p.y, entry.sortOrder) + raise;
}
