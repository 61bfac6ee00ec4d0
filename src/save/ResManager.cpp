#include "save/ResManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "save/GameConfig.h"

namespace {

// A balance that wrapped past INT32_MAX would turn a rich player broke and save it that way; it
// stays at the top instead. Gains are never negative here, so only the top needs a bound.
int SaturatingAdd(int balance, int gain) {
    return static_cast<int>(std::min<int64_t>(int64_t{balance} + gain, INT32_MAX));
}

}  // namespace

void ResManager::SetHooks(Hooks newHooks) {
    hooks = std::move(newHooks);
    missingVideoLogged = false;
}

void ResManager::Load() {
    GameConfig* config = GameConfig::instance();
    Gold = config->Gold();
    Diamond = config->Diamond();
    SetUI();
}

void ResManager::SetUI() {
    if (hooks.onGold) hooks.onGold(Gold);
    if (hooks.onDiamond) hooks.onDiamond(Diamond);
}

void ResManager::AddRes(int type, int res) {
    if (res < 0) {
        engine::Log::Error("ResManager: AddRes(" + std::to_string(type) + ", " + std::to_string(res) +
                           ") refused: a gain cannot be negative, spend through UseRes");
        return;
    }
    if (type == kGold) {
        Gold = SaturatingAdd(Gold, res);
        if (hooks.onGold) hooks.onGold(Gold);
        GameConfig::instance()->SaveGold(Gold);
        if (hooks.onRecord) hooks.onRecord(kAchieveGetGold, kGold, res);
    } else if (type == kDiamond) {
        Diamond = SaturatingAdd(Diamond, res);
        if (hooks.onDiamond) hooks.onDiamond(Diamond);
        GameConfig::instance()->SaveDiamond(Diamond);
        if (hooks.onRecord) hooks.onRecord(kAchieveGetDiamond, kDiamond, res);
    }
    if (hooks.onUpgradeRefresh) hooks.onUpgradeRefresh();
}

bool ResManager::CheckRes(int type, int res) const {
    if (type == kGold) return Gold >= res;
    if (type == kDiamond) return Diamond >= res;
    return false;
}

void ResManager::UseRes(int type, int res, std::function<void(int)> result) {
    auto report = [&result](int paid) {
        if (result) result(paid);
    };
    if (type == kVideo) {
        if (hooks.showVideo) {
            hooks.showVideo(std::move(result));
            return;
        }
        if (!missingVideoLogged) {
            engine::Log::Error("ResManager: a video price was asked for but no rewarded-video flow is set; "
                               "every such price fails until the game scene sets one");
            missingVideoLogged = true;
        }
        report(0);
        return;
    }
    if (type != kGold && type != kDiamond) return;
    if (res < 0) {
        // Subtracting a negative price would be a gain that skips the records and the badge.
        engine::Log::Error("ResManager: UseRes(" + std::to_string(type) + ", " + std::to_string(res) +
                           ") refused: a price cannot be negative");
        report(0);
        return;
    }
    if (type == kDiamond) {
        if (Diamond < res) return report(0);
        Diamond -= res;
        if (hooks.onDiamond) hooks.onDiamond(Diamond);
        GameConfig::instance()->SaveDiamond(Diamond);
        if (hooks.onRecord) hooks.onRecord(kAchieveUseDiamond, kDiamond, res);
    } else {
        if (Gold < res) return report(0);
        Gold -= res;
        if (hooks.onGold) hooks.onGold(Gold);
        GameConfig::instance()->SaveGold(Gold);
        if (hooks.onRecord) hooks.onRecord(kAchieveUseGold, kGold, res);
    }
    // A spend anywhere (shop, skills) can leave an upgrade unaffordable: the badge follows.
    if (hooks.onUpgradeRefresh) hooks.onUpgradeRefresh();
    report(1);
}
