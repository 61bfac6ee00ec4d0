// What an editor would author: templates, clips, sprites, sounds and the scenes, plus the
// few questions the headless runner asks about the game.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace content {

// What the command line sets for the game: the saved-game slot folder (empty: the default), the
// developer cheat entry, and the start-up scene's addresses (empty: the environment's or the build's).
struct GameOptions {
    std::string cloudDir;
    bool cheats = false;
    std::string bannerUrl, termsUrl, privacyUrl, storeUrl;
};
void Configure(const GameOptions& options);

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

// Shurikens handed out and not yet back in their pools, for the developer overlay.
int ShurikensInFlight();
// The runner's `ads` words ("ready", "none", "watch", "skip"): whether a word is one, and
// switching the simulated ads to it (the scripted ad backend is installed when another is in use).
bool IsAdsMode(std::string_view word);
void SetAdsMode(const std::string& word);

// Reads the saved progress with the game's own readers and reads back the document the game
// would upload from it; "" when both take it, else what the document reader said.
std::string ReadBackProgress();

// Starts rendering the synthesised sounds on a worker, so that they are ready by the first frame.
void PrefetchSounds();

}  // namespace content
