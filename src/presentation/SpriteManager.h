// The pictures the game picks by number: seeds by seed level, ninjas and enemies (their bosses) by
// their position in the tables. The lists hold picture paths under the data folder, set by the scene
// builder; a picture is loaded on its first lookup and shared from then on.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/render/Sprite.h"

class SpriteManager : public ComponentSingleton<SpriteManager> {
public:
    // ---- scene values (set by the scene builder) ----
    std::vector<std::string> stuffList;   // seed pictures, entry lv - 1 for seed level lv
    std::vector<std::string> ninjaList;   // ninja pictures, in ninja-table order
    std::vector<std::string> enemlyList;  // enemy pictures (the level's boss), in enemy-table order

    // Seed picture of seed level lv (from 1).
    std::shared_ptr<engine::Sprite> GetStuffSprite(int lv);
    // Ninja picture at index idx (from 0).
    std::shared_ptr<engine::Sprite> GetNinjaSprite(int idx);
    // Enemy picture at index idx (from 0).
    std::shared_ptr<engine::Sprite> GetEnemySprite(int idx);

private:
    // An index past either end logs once per list and index and gets the nearest picture, so that a
    // table that grew ahead of its pictures still shows something that belongs.
    std::shared_ptr<engine::Sprite> Lookup(const std::vector<std::string>& list, int index, const char* what);
    std::set<std::pair<const void*, int>> warned;
};
