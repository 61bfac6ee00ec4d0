// What an editor would author: templates, clips, sprites, sounds and the scenes, plus the
// few questions the headless runner asks about the game.
#pragma once

#include <optional>
#include <string>

#include "engine/Json.h"
#include "engine/Math.h"

namespace content {

// Registers every template, clip, sprite and sound and the scenes. Safe to call again.
void RegisterAll();
// Scene the app opens first: the start-up scene.
int FirstScene();
// Opens the app on a scene. The game scene opened directly gets the start-up scene's surviving
// objects first, made as the start-up leaves them.
void StartOn(int index);
// The "game" section of the state document, once the game scene is up.
std::optional<engine::Json> GameState();
// Screen positions (reference pixels, origin bottom-left) of two ninjas, for drag-ninja.
// Empty, with the reason in error, when either id names no ninja.
std::optional<std::pair<engine::Vector2, engine::Vector2>> NinjaScreenPositions(int id1, int id2,
                                                                                 std::string& error);

}  // namespace content
