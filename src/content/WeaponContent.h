// What an editor would author for the shurikens: one template per shuriken kind the ninja table
// names ("Prefabs/Weapon/Shuriken_01" ... "_10"), each a root object named after its kind with the
// picture, a trigger circle, the tag "Weapon", the flight sound and the Weapon component.
#pragma once

#include <string>

namespace content {

// Shuriken kinds that have a picture: art/shuriken/shuriken_01.svg ... _10.svg.
inline constexpr int kShurikenKindCount = 10;

// Template path of shuriken kind n (1-based): "Prefabs/Weapon/Shuriken_01".
std::string ShurikenTemplatePath(int kind);

// Registers the shuriken templates that are not registered yet (a template the pools already
// clone from is never replaced) and keeps shurikens from making contacts with each other.
void RegisterWeaponContent();

}  // namespace content
