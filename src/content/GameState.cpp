#include "content/GameState.h"

#include "battle/GameManager.h"
#include "save/GameConfig.h"
#include "ui/UIManager.h"

namespace content {

engine::Json GameSection() {
    engine::Json game;
    GameManager* gm = GameManager::instance();
    GameConfig* config = GameConfig::instance();
    game["ready"] = gm->IsGameReady();
    game["started"] = gm->IsGameStarted();
    game["paused"] = gm->IsPause();
    game["gold"] = config->Gold();
    game["diamond"] = config->Diamond();
    game["seeds"] = gm->currentSeedCount;
    game["maxSeeds"] = gm->maxSeedCount;
    game["seedLevel"] = gm->seedLevel;
    game["popMax"] = gm->ninjaPopMax;
    game["enemyLevel"] = config->GetEnemyLevel();
    UIManager* ui = UIManager::instance();
    game["alert"] = ui->AlertText();
    game["arrows"] = ui->ShownArrows();
    return game;
}

}  // namespace content
