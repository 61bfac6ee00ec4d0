/*
 * Resolves a picture number to a path and loads it; the three getters differ in list, wording and
 * index base, and Lookup does the bounds work for them.
 */
#include "presentation/SpriteManager.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"

std::shared_ptr<engine::Sprite> SpriteManager::GetStuffSprite(int lv) { return Lookup(stuffList, lv - 1, "seed level"); }

std::shared_ptr<engine::Sprite> SpriteManager::GetNinjaSprite(int idx) { return Lookup(ninjaList, idx, "ninja index"); }

std::shared_ptr<engine::Sprite> SpriteManager::GetEnemySprite(int idx) { return Lookup(enemlyList, idx, "enemy index"); }

std::shared_ptr<engine::Sprite> SpriteManager::Lookup(const std::vector<std::string>& list, int index, const char* what) {
    const int count = static_cast<int>(list.size());
    if (count == 0) {
        // INT_MIN takes the place of the index in the key, so an empty list is logged once however
        // many indices are asked.
        if (warned.emplace(&list, INT_MIN).second)
            engine::Log::Error(std::string("SpriteManager: no pictures configured for ") + what + " lookups");
        return nullptr;
    }
    int use = index;
    if (index < 0 || index >= count) {
        // With 5 seed pictures, seed level 7 arrives as index 6, is clamped to 4 and is logged as
        // level 7.
        use = std::clamp(index, 0, count - 1);
        if (warned.emplace(&list, index).second) {
            // Seed levels count from 1 in what the callers pass; say it as they said it.
            const int shown = &list == &stuffList ? index + 1 : index;
            engine::Log::Error(std::string("SpriteManager: no picture for ") + what + " " + std::to_string(shown) + " (" +
                               std::to_string(count) + " configured); showing '" + list[static_cast<size_t>(use)] + "'");
        }
    }
    return engine::Sprite::Load(list[static_cast<size_t>(use)]);
}
