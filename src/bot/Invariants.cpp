/*
 * Reads the running game's state and returns one sentence for each rule it finds broken, so an
 * empty list means that nothing was found. The checks run one after another without stopping at
 * the first failure, so one call can report several problems at once. It changes nothing in the
 * money, the ninjas, the seeds or the enemies it looks at.
 */
#include "bot/Invariants.h"

#include <algorithm>
#include <cmath>

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/GameManager.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"

namespace bot {

std::vector<std::string> CheckInvariants() {
    std::vector<std::string> broken;
    // Without a GameManager no rule is checked, not even the money ones, and the caller gets the
    // same empty list as for a sound game.
    if (!GameManager::IsInstance()) return broken;
    const int gold = ResManager::instance()->Gold;
    const int diamonds = ResManager::instance()->Diamond;
    if (gold < 0) broken.push_back("negative gold: " + std::to_string(gold));
    if (diamonds < 0) broken.push_back("negative diamonds: " + std::to_string(diamonds));
    if (GameConfig::instance()->Gold() < 0)
        broken.push_back("negative saved gold: " + std::to_string(GameConfig::instance()->Gold()));
    GameManager* gm = GameManager::instance();
    // The limit only means something once the saved data are applied; a purchase or the book may
    // go past it.
    const int granted = gm->GetGrantedNinjaCount();
    // With a limit of 10 and 2 granted ninjas, 12 on the field pass and 13 are reported.
    if (gm->IsGameReady() && gm->GetNinjaCount() - granted > gm->GetNinjaPopMax())
        broken.push_back(std::to_string(gm->GetNinjaCount()) + " ninjas on a field limited to " +
                         std::to_string(gm->GetNinjaPopMax()) + " (" + std::to_string(granted) +
                         " of them granted past it)");
    const auto gone = std::count_if(gm->GetNinjaList().begin(), gm->GetNinjaList().end(), [](const auto& n) { return !n; });
    if (gone > 0) broken.push_back(std::to_string(gone) + " ninja handle(s) point at destroyed objects");
    // A maximum of 0 or less switches off the upper bound; a negative count is still reported.
    if (gm->GetSeedCount() < 0 || (gm->GetMaxSeedCount() > 0 && gm->GetSeedCount() > gm->GetMaxSeedCount()))
        broken.push_back("seed count " + std::to_string(gm->GetSeedCount()) + " outside 0.." +
                         std::to_string(gm->GetMaxSeedCount()));
    {
        for (const Enemy* e : EnemyManager::instance()->Enemies()) {
            const std::string who = (e->info.Boss == 1 ? "boss " : "enemy ") + std::to_string(e->GetID()) +
                                    " of level " + std::to_string(e->info.Level);
            // Positive infinity passes the first test, so isfinite has to catch it. Current HP is
            // compared only with a usable maximum, which gives each enemy one message at most.
            if (!(e->HP > 0) || !std::isfinite(e->HP))
                broken.push_back(who + " has a maximum HP of " + std::to_string(e->HP));
            else if (e->GetHP() > e->HP)
                broken.push_back(who + " has " + std::to_string(e->GetHP()) + " HP, above its maximum " +
                                 std::to_string(e->HP));
        }
    }
    return broken;
}

}  // namespace bot
