/*
 * Shows the earnings of an absence and pays them out once, plain or doubled. SetReward arms the
 * popup by clearing `paid`; OnTake, OnDouble and OnClose then all pay through Pay, which sets it
 * again. Until SetReward has run, nothing can be paid.
 */
#include "ui/UI_PopupAway.h"

#include <algorithm>

#include "battle/GameManager.h"
#include "engine/widgets/EventSystem.h"
#include "engine/core/Log.h"
#include "presentation/NumberFormat.h"
#include "save/ResManager.h"
#include "save/PlayWatch.h"
#include "ui/UIManager.h"

// Seconds are dropped from one minute up, and a negative time counts as 0. 7500 s gives 2 hours
// and 300 / 60 = 5 minutes, so "2h 05m"; 959 s gives "15m".
std::string UI_PopupAway::Duration(long long seconds) {
    seconds = std::max(0LL, seconds);
    const long long h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
    char buf[48];
    if (h > 0) std::snprintf(buf, sizeof buf, "%lldh %02lldm", h, m);
    else if (m > 0) std::snprintf(buf, sizeof buf, "%lldm", m);
    else std::snprintf(buf, sizeof buf, "%llds", s);
    return buf;
}

void UI_PopupAway::SetReward(const TimeAway::Reward& value) {
    reward = value;
    paid = false;
    if (AwayTime) AwayTime->text = Duration(value.seconds);
    if (GoldAmount) GoldAmount->text = NumberFormat::Format(value.gold);
    if (SeedAmount) SeedAmount->text = NumberFormat::Format(value.seeds);
}

void UI_PopupAway::Pay(const TimeAway::Reward& r) {
    if (paid) return;
    // Set before the money moves, so a second call on the way pays nothing.
    paid = true;
    if (r.gold > 0) ResManager::instance()->AddRes(ResManager::kGold, r.gold, {"time away", {}});
    // The log shows the number AddSeeds returns, not the number offered.
    const int seeds = GameManager::instance()->AddSeeds(r.seeds);
    PlayWatch::instance()->SkipGoldSoFar();
    engine::Log::Info("UI_PopupAway: paid " + std::to_string(r.gold) + " gold and " + std::to_string(seeds) +
                      " seeds for " + std::to_string(r.seconds) + " s away");
    if (r.gold > 0) UIManager::instance()->ShowAdsRewardUI(ResManager::kGold, r.gold);
}

void UI_PopupAway::OnTake() {
    if (!IsOpen()) return;
    Pay(reward);
    UIManager::instance()->ClosePopup(gameObject());
}

void UI_PopupAway::OnDouble() {
    if (!IsOpen() || paid) return;
    engine::Handle<UI_PopupAway> self(this);
    // Copied, so the callback pays the reward that was on show when the video was chosen.
    const TimeAway::Reward offered = reward;
    ResManager::instance()->UseRes(ResManager::kVideo, 0, [self, offered](int r) {
        engine::EventSystem::current()->SetSelectedGameObject(nullptr);
        UI_PopupAway* popup = self.get();
        if (!popup) return;
        GameManager* gm = GameManager::instance();
        // If the player closed the popup while the video ran, the plain reward is already paid and
        // Pay does nothing. The seed count and its maximum are read now, since the field may have
        // changed during the video.
        popup->Pay(r == 1 ? TimeAway::Doubled(offered, gm->GetSeedCount(), gm->GetMaxSeedCount()) : offered);
        if (popup->IsOpen()) UIManager::instance()->ClosePopup(popup->gameObject());
    });
}

void UI_PopupAway::OnClose() { OnTake(); }
