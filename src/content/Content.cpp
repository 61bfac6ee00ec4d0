#include "content/Content.h"

#include "battle/GameManager.h"
#include "content/GameScene.h"
#include "content/GameState.h"
#include "content/PresentationContent.h"
#include "content/SceneValues.h"
#include "content/UiClips.h"
#include "engine/SceneManager.h"

namespace content {

void RegisterAll() {
    RegisterUiClips();
    RegisterPresentationContent();
    // Until the start-up scene exists the app opens the game scene at once.
    engine::SceneManager::RegisterScene(scene::kGameScene, BuildGameScene);
}

int FirstScene() { return scene::kGameScene; }

std::optional<engine::Json> GameState() {
    if (!GameManager::IsInstance()) return std::nullopt;
    return GameSection();
}

std::optional<std::pair<engine::Vector2, engine::Vector2>> NinjaScreenPositions(int, int, std::string& error) {
    error = "there are no ninjas in this build";
    return std::nullopt;
}

}  // namespace content
