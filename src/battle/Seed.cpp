#include "battle/Seed.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/SpriteManager.h"

void Seed::SetLevel(int lv) {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer) {
        engine::Log::Error("Seed on '" + gameObject()->Path() + "': no SpriteRenderer to show seed level " +
                           std::to_string(lv) + " on");
        return;
    }
    // A missing picture keeps the one the template drew, so the seed never turns invisible.
    if (auto sprite = SpriteManager::instance()->GetStuffSprite(lv)) renderer->sprite = std::move(sprite);
}
