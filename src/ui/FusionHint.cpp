/*
 * Shows or hides the fusion hint line from the state of the game, the tutorial, the popups and the
 * field. ShouldShow is static and stores nothing, so the line follows a change at the next Update.
 */
#include "ui/FusionHint.h"

#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "battle/TutorialStep.h"
#include "save/GameConfig.h"
#include "ui/BossBanner.h"
#include "ui/UIManager.h"

bool FusionHint::ShouldShow() {
    if (!GameManager::IsInstance()) return false;
    GameManager* gm = GameManager::instance();
    if (!gm->IsGameStarted() || GameConfig::instance()->GetTutorialState(TutorialStep::Fusion) != 0) return false;
    if (UIManager::IsInstance()) {
        UIManager* ui = UIManager::instance();
        if (ui->HasCurrentPopup()) return false;
        // The boss banner takes the line's place while a fight runs.
        if (const engine::GameObject* banner = ui->Banner()->BossMode.get(); banner && banner->activeSelf()) return false;
    }
    // Handles whose object is gone give null and are skipped; one active ninja is enough.
    for (const auto& handle : gm->GetNinjaList())
        if (const engine::GameObject* go = handle.get())
            if (const Ninja* ninja = go->GetComponent<Ninja>(); ninja && ninja->IsActive()) return true;
    return false;
}

void FusionHint::Update() {
    engine::GameObject* line = Line.get();
    if (!line) return;
    const bool show = ShouldShow();
    // SetActive is called on a change only, not every frame.
    if (line->activeSelf() != show) line->SetActive(show);
}
