// The controller's two timed events: the boss countdown with its one video offer, and the thief
// timer. Both count game-clock time only while the game is not paused.
#include <algorithm>

#include "battle/EnemyManager.h"
#include "battle/FieldView.h"
#include "battle/GameHooks.h"
#include "battle/GameManager.h"
#include "data/WordCodes.h"
#include "engine/core/Log.h"
#include "save/ResManager.h"

engine::Routine GameManager::StartBossMode2(int totalTime) {
    FieldView* ui = FieldView::Current();
    EnemyManager* enemies = EnemyManager::instance();
    // The boss waits for the thief reward popup to go.
    while (ui->IsOpenPopupThiefReward()) co_await engine::WaitSeconds(kBattleStep);
    enemies->CreateBoss();
    co_await engine::WaitSeconds(1.0f);

    auto state = std::make_shared<BossCountdown>();
    bossCountdown = state;
    state->totalTime = totalTime + static_cast<int>(UpgradeValue(UpgradeDef::AddBossTime, bossTimeLevel));
    ui->StartBossMode(state->totalTime);
    state->currentTime = static_cast<float>(state->totalTime + 1);
    state->checkAds = false;
    float last = gameTime;

    while (true) {
        co_await engine::WaitSeconds(kBattleStep);
        const float dt = gameTime - last;
        last = gameTime;
        // Paused time does not count, nor the time of the bonus video it asked for: a popup
        // that opens or closes meanwhile must not run the countdown out under the video.
        if (pause || state->videoAsked) continue;
        state->currentTime -= dt;
        if (state->totalTime <= 0) state->totalTime = 0;
        if (state->totalTime != static_cast<int>(state->currentTime)) {
            state->totalTime = static_cast<int>(state->currentTime);
            ui->SetBossModeTimer(state->totalTime);
        }
        if (state->totalTime > 0) continue;
        if (state->checkAds) {
            enemies->SetDamageLock(false);
            EndBossMode(false);
            bossModeRoutine.Reset();
            co_return;
        }
        state->checkAds = true;
        enemies->SetDamageLock(true);  // no kills while the offer is open
        ui->OpenCheckShowAds(WordCode::BossTimeQuestion, [this, state](int accepted) {
            if (accepted != 1) return;  // declined: the next tick finds the time up
            if (bossCountdown != state) return;  // that boss is gone already
            SetGamePause(true);
            state->videoAsked = true;
            ResManager::instance()->UseRes(ResManager::kVideo, 0, [this, state](int rewarded) {
                state->videoAsked = false;
                // A load that rebuilt the field meanwhile took this boss and the pause with it.
                if (bossCountdown != state) return;
                // A popup opened meanwhile keeps the game paused until it closes.
                if (!FieldView::Current()->HasCurrentPopup()) SetGamePause(false);
                if (rewarded != 1) return;
                state->totalTime = scene.BossBonusTime;
                state->currentTime = static_cast<float>(scene.BossBonusTime + 1);
                FieldView::Current()->SetBossModeTimer(state->totalTime);
                EnemyManager::instance()->SetDamageLock(false);
            });
        });
    }
}

void GameManager::StartBossMode(int time) { bossModeRoutine = StartRoutine(StartBossMode2(time)); }

void GameManager::EndBossMode(bool success) {
    bossCountdown.reset();
    if (bossModeRoutine) {
        // Stopped from inside itself (a failed countdown), the routine ends once it suspends.
        StopRoutine(bossModeRoutine);
        bossModeRoutine.Reset();
        EnemyManager::instance()->SetDamageLock(false);
    }
    if (!success) EnemyManager::instance()->BossModeFail();
    FieldView::Current()->EndBossMode(success);
}

engine::Routine GameManager::RunThief() {
    if (scene.ThiefTime.empty()) {
        engine::Log::Error("GameManager: the scene sets no ThiefTime; no thief comes");
        co_return;
    }
    auto waitFor = [this](int thieves) {
        return scene.ThiefTime[std::min<size_t>(static_cast<size_t>(thieves), scene.ThiefTime.size() - 1)];
    };
    int thieves = 0;
    int wait = waitFor(thieves);
    float accumulated = 0;
    float last = gameTime;
    EnemyManager* enemies = EnemyManager::instance();
    while (true) {
        co_await engine::WaitSeconds(kBattleStep);
        const float dt = gameTime - last;
        last = gameTime;
        const bool counting = !enemies->IsThiefNow() && !enemies->BossMode() &&
                              enemies->GetEnemyLevel() >= scene.StartTheifBossLevel && !pause &&
                              GameHooks::IsVideoReady();
        if (!counting) continue;
        accumulated += dt;
        if (static_cast<int>(accumulated) > wait) {
            enemies->CreateThief();
            accumulated = 0;
            thieves += 1;
            wait = waitFor(thieves);
        }
    }
}

void GameManager::StartThiefTimer() {
    if (thiefRoutine) StopRoutine(thiefRoutine);
    thiefRoutine = StartRoutine(RunThief());
}
