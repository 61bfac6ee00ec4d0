// The tutorial steps: the step numbers GameConfig saves (tutorial_1 .. tutorial_7) and the numbers
// of the tutorial arrows UIManager::ShowTutorialArrow shows. Step 3 has an arrow object
// (TutorialArrowFocus) that only a HUD reset touches.
#pragma once

namespace TutorialStep {

inline constexpr int Stuff = 1;     // the create (seed) button
inline constexpr int Upgrade = 2;   // the upgrade button
inline constexpr int Focus = 3;     // the focus skill (boss)
inline constexpr int Acc = 4;       // the speed skill
inline constexpr int Fury = 5;      // the rage skill
inline constexpr int StuffAcc = 6;  // the seed-boost skill
inline constexpr int Fusion = 7;    // drag one ninja onto another

}  // namespace TutorialStep
