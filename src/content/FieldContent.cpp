/*
 * Creates the RespawnArea object and copies the scene's bounds and lattice counts into it, one set
 * for ninjas and one for enemies; to change the field's layout, edit the scene values and not this
 * copy.
 */
#include "content/FieldContent.h"

#include "battle/RespawnArea.h"
#include "content/SceneValues.h"

namespace content {

RespawnArea* BuildRespawnArea() {
    auto* area = engine::GameObject::Create("RespawnArea")->AddComponent<RespawnArea>();
    area->ninjaMinX = scene::kNinjaMinX;
    area->ninjaMaxX = scene::kNinjaMaxX;
    area->ninjaMinY = scene::kNinjaMinY;
    area->ninjaMaxY = scene::kNinjaMaxY;
    area->ninjaXGridCount = scene::kNinjaXGridCount;
    area->ninjaYGridCount = scene::kNinjaYGridCount;
    area->enemyMinX = scene::kEnemyMinX;
    area->enemyMaxX = scene::kEnemyMaxX;
    area->enemyMinY = scene::kEnemyMinY;
    area->enemyMaxY = scene::kEnemyMaxY;
    area->enemyXGridCount = scene::kEnemyXGridCount;
    area->enemyYGridCount = scene::kEnemyYGridCount;
    return area;
}

}  // namespace content
