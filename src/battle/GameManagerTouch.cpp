// Touch handling of the game controller: pick a hatched ninja, drag it inside the ninja area,
// drop it (saved) and fuse it with a ninja of its level under it.
#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "battle/RespawnArea.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Screen pixels (origin bottom-left) to the world point under them; none without a camera.
bool ScreenToWorld(Vector2 screen, Vector3& world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::Log::Warning("GameManager: a touch with no camera to place it; ignored");
        return false;
    }
    world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return true;
}

::Ninja* HatchedNinja(GameObject* go) {
    ::Ninja* ninja = go ? go->GetComponent<::Ninja>() : nullptr;
    return ninja && ninja->IsActive() ? ninja : nullptr;
}

}  // namespace

GameObject* GameManager::GetSelectObject(Vector2 worldPos) {
    // Shurikens are colliders too: one flying over a ninja at the moment of the touch must not
    // take the touch from it.
    for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll(worldPos))
        if (!hit->gameObject()->CompareTag("Weapon")) return hit->gameObject();
    return nullptr;
}

void GameManager::TouchDown(Vector2 screenPos) {
    if (!GameStarted) return;
    Vector3 world;
    if (!ScreenToWorld(screenPos, world)) return;
    GameObject* picked = GetSelectObject(world.xy());
    if (HatchedNinja(picked)) currentSelectObject = picked;
}

void GameManager::TouchMove(Vector2 screenPos) {
    if (!GameStarted) return;
    GameObject* selected = currentSelectObject.get();
    if (!selected) return;
    Vector3 world;
    if (!ScreenToWorld(screenPos, world)) return;
    const float z = selected->transform()->position().z;
    selected->transform()->SetPosition(RespawnArea::instance()->CheckNinjaBoundary({world.x, world.y, z}));
}

void GameManager::TouchUp(Vector2) {
    if (!GameStarted) return;
    if (::Ninja* ninja = HatchedNinja(currentSelectObject.get())) {
        ninja->SavePosition();
        ninja->CheckFusion(NinjaList);
    }
    currentSelectObject.reset();
}
