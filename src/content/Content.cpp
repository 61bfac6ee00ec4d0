#include "content/Content.h"

#include "engine/SceneManager.h"

namespace content {

void RegisterAll() {
    // Until the game scene exists the app opens an empty scene.
    engine::SceneManager::RegisterScene(0, [] {});
}

int FirstScene() { return 0; }

std::optional<engine::Json> GameState() { return std::nullopt; }

std::optional<std::pair<engine::Vector2, engine::Vector2>> NinjaScreenPositions(int, int, std::string& error) {
    error = "there are no ninjas in this build";
    return std::nullopt;
}

}  // namespace content
