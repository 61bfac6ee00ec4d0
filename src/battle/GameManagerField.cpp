// The controller's field orientation: the mirrored field at start-up, the rotate control, and the
// two ninjas the fusion tutorial points at.
#include <cmath>
#include <string>

#include "battle/GameManager.h"
#include "battle/FieldView.h"
#include "battle/RespawnArea.h"
#include "engine/core/Log.h"
#include "save/GameConfig.h"

namespace {

// Mirrors an object's subtree horizontally: ninjas and enemies are children of the field object,
// so their saved local positions land on the mirrored lattice without being touched.
void MirrorX(const engine::Handle<engine::GameObject>& object, const char* field) {
    engine::GameObject* go = object.get();
    if (!go) {
        engine::Log::Error(std::string("GameManager: ") + field + " is not set in the scene; it stays unmirrored");
        return;
    }
    engine::Vector3 scale = go->transform()->localScale();
    scale.x = -scale.x;
    go->transform()->SetLocalScale(scale);
}

float PlaneDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void GameManager::SetInitRotate() {
    screenMode = 1;
    if (GameConfig::instance()->GetNinjaRotate() != -1) return;
    MirrorX(scene.PlayerObject, "PlayerObject");
    MirrorX(scene.UI_HP, "UI_HP");
    screenMode = -1;
    RespawnArea::instance()->Rotate();
}

void GameManager::SetNinjaRotate() {
    MirrorX(scene.PlayerObject, "PlayerObject");
    MirrorX(scene.UI_HP, "UI_HP");
    screenMode = -screenMode;
    RespawnArea::instance()->Rotate();
    GameConfig* config = GameConfig::instance();
    config->SaveNinjaRotate(config->GetNinjaRotate() == 1 ? -1 : 1);
    FieldView::Current()->Rotate();
}

engine::Vector3 GameManager::GetNinjaPos(int type) {
    engine::GameObject* first = NinjaList.empty() ? nullptr : NinjaList.front().get();
    if (!first) {
        engine::Log::Error("GameManager.GetNinjaPos: the field holds no ninja to point at");
        return {};
    }
    const engine::Vector3 origin = first->transform()->position();
    if (type == 0) return origin;
    // The first one found at the largest distance wins a tie.
    engine::Vector3 farthest;
    float best = -1;
    for (size_t i = 1; i < NinjaList.size(); ++i) {
        engine::GameObject* ninja = NinjaList[i].get();
        if (!ninja) continue;
        const engine::Vector3 p = ninja->transform()->position();
        const float d = PlaneDistance(origin, p);
        if (d > best) {
            best = d;
            farthest = p;
        }
    }
    return farthest;
}
