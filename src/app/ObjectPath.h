// Finding scene objects by the runner's '/'-separated name paths.
#pragma once

#include <optional>
#include <string>

#include "engine/core/GameObject.h"

namespace app {

// The one active object that the path names: the first name anywhere, each next name anywhere
// below the previous. None, with the reason in error, when it names nothing or several objects.
engine::GameObject* FindByPath(const std::string& path, std::string& error);
// Scrolls every list the object sits in until the object lies inside the list's view (a row
// scrolled out of sight); nothing for an object outside lists or already in view.
void ScrollIntoView(engine::GameObject* go);
// Centre of the object on the screen, in reference pixels with the origin bottom-left.
std::optional<engine::Vector2> ScreenCentre(engine::GameObject* go);

}  // namespace app
