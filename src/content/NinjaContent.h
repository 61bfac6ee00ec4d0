// What an editor would author for the ninjas: the ninja object every ninja is cloned from, the
// thirty character templates the ninja table names, and their clips.
#pragma once

#include <string>

namespace content {

// The ninja object of GameManager::Ninja: Ninja, the picking box and the seed picture child.
inline constexpr const char* kNinjaTemplatePath = "Prefabs/Ninja/Ninja";
// Object layer of the ninja object: its box only answers the touch's point query, so it makes no
// contacts with shurikens or other ninjas.
inline constexpr int kNinjaLayer = 9;
// Character template of ninja level lv ("Prefabs/Ninja/Ninja_07"), as the ninja table names it.
std::string NinjaCharacterPath(int lv);

// Registers the ninja clips, the ninja object and the character templates. Safe to call again.
void RegisterNinjaContent();

}  // namespace content
