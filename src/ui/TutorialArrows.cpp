/*
 * Maps tutorial step numbers to arrow objects and switches them on and off. Arrows() is the one
 * table behind showing, listing and hiding. The fusion arrow differs: showing it starts a routine
 * that waits, then moves the arrow back and forth until it is hidden.
 */
#include "ui/TutorialArrows.h"

#include <cmath>
#include <string>
#include <utility>

#include "battle/GameManager.h"
#include "battle/TutorialStep.h"
#include "engine/core/Check.h"
#include "presentation/ComfortSettings.h"
#include "ui/UIManagerDetail.h"

using namespace uimanager_detail;

// The pairs point at this component's own handles, so they are good only while it lives.
std::array<std::pair<int, engine::Handle<engine::GameObject>*>, 7> TutorialArrows::Arrows() {
    return {{{TutorialStep::Stuff, &TutorialArrowStuff},
             {TutorialStep::Upgrade, &TutorialArrowUpgrade},
             {TutorialStep::Focus, &TutorialArrowFocus},
             {TutorialStep::Acc, &TutorialArrowAcc},
             {TutorialStep::Fury, &TutorialArrowFury},
             {TutorialStep::StuffAcc, &TutorialArrowStuffAcc},
             {TutorialStep::Fusion, &TutorialArrowFusion}}};
}

void TutorialArrows::ShowTutorialArrow(int type, bool active) {
    // The focus arrow is only ever hidden by Reset.
    if (type == TutorialStep::Focus) return;
    engine::Handle<engine::GameObject>* arrow = nullptr;
    for (const auto& [n, a] : Arrows())
        if (n == type) arrow = a;
    if (!SR_ASSERT(arrow, "tutorial arrow " + std::to_string(type) + " is no arrow (1 to 7)")) return;
    if (type != TutorialStep::Fusion) {
        Show(*arrow, active);
        return;
    }
    if (active) {
        GameManager* gm = GameManager::instance();
        moveArrowRoutine = StartRoutine(MoveArrow(*arrow, gm->GetNinjaPos(0), gm->GetNinjaPos(1)));
    } else {
        Show(*arrow, false);
        // The hide alone is not enough: a routine still in its five-second wait would switch the
        // arrow on again afterwards.
        if (moveArrowRoutine) StopRoutine(moveArrowRoutine);
        moveArrowRoutine.Reset();
    }
}

engine::Routine TutorialArrows::MoveArrow(engine::Handle<engine::GameObject> obj, engine::Vector3 start, engine::Vector3 target) {
    constexpr float kStep = 0.016666f;
    constexpr float kSpeed = 5.0f;
    co_await engine::WaitSeconds(5.0f);
    if (!obj) co_return;
    obj->SetActive(true);
    obj->transform()->SetPosition(start);
    // Reduced motion: the arrow points at the first ninja and stays there.
    if (ComfortSettings::ReducedMotion()) co_return;
    engine::Vector3 direction = (target - start).Normalized();
    for (;;) {
        co_await engine::WaitSeconds(kStep);
        // Hiding or destroying the arrow ends the travel at the next step.
        if (!obj || !obj->activeSelf()) co_return;
        obj->transform()->SetPosition(obj->transform()->position() + direction * (kStep * kSpeed));
        const engine::Vector3 p = obj->transform()->position();
        const float dx = p.x - target.x, dy = p.y - target.y;
        // A step covers 0.016666 * 5, about 0.083 units, while the 0.05 radius spans 0.1 along the
        // path, so the arrow cannot jump over its target. Raising kSpeed or kStep needs a wider
        // radius.
        if (std::sqrt(dx * dx + dy * dy) < 0.05f) {
            std::swap(start, target);
            direction = (target - start).Normalized();
        }
    }
}

std::vector<int> TutorialArrows::ShownArrows() {
    std::vector<int> shown;
    // An arrow that is on but sits under a hidden parent is not listed.
    for (const auto& [n, arrow] : Arrows())
        if (*arrow && (*arrow)->activeInHierarchy()) shown.push_back(n);
    return shown;
}

void TutorialArrows::HideAll() {
    for (const auto& [type, arrow] : Arrows()) Show(*arrow, false);
}
