#include "ui/SkillTargetUI.h"

void SkillTargetUI::SetTarget(engine::GameObject* obj) {
    target = obj;
    if (obj) transform()->SetPosition(obj->transform()->position());
}

void SkillTargetUI::LateUpdate() {
    // A destroyed target reads as none: the marker stays where the enemy died.
    if (engine::GameObject* t = target.get()) transform()->SetPosition(t->transform()->position());
}
