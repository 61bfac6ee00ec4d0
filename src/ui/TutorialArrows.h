// The tutorial arrows of the HUD: arrow n points at what tutorial step n asks for (3 has no arrow
// of its own); arrow 7 travels between the first two ninjas. A component on the HUD's object
// (UIManager::Tutorial).
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class TutorialArrows : public engine::Component {
public:
    // ---- scene objects (set by the scene builder) ----
    engine::Handle<engine::GameObject> TutorialArrowStuff;
    engine::Handle<engine::GameObject> TutorialArrowUpgrade;
    engine::Handle<engine::GameObject> TutorialArrowFocus;
    engine::Handle<engine::GameObject> TutorialArrowAcc;
    engine::Handle<engine::GameObject> TutorialArrowFury;
    engine::Handle<engine::GameObject> TutorialArrowStuffAcc;
    engine::Handle<engine::GameObject> TutorialArrowFusion;
    engine::RoutineHandle moveArrowRoutine;

    // Shows or hides tutorial arrow `type`; arrow 7 travels between the first two ninjas.
    void ShowTutorialArrow(int type, bool active);
    engine::Routine MoveArrow(engine::Handle<engine::GameObject> obj, engine::Vector3 start, engine::Vector3 target);
    // Numbers of the arrows on show, for the state document.
    std::vector<int> ShownArrows();
    // Every arrow hidden (a HUD reset; the fusion arrow's travel is left as it is).
    void HideAll();

private:
    // The arrows by step number.
    std::array<std::pair<int, engine::Handle<engine::GameObject>*>, 7> Arrows();
};
