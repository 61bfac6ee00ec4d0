/*
 * Keeps the two balances and sends each change of one along a fixed path: change the number, tell
 * the observer, refresh the HUD, save through GameConfig, record the achievement, then recount
 * upgrades. AddRes and UseRes share the guard that refuses changes while a load is applied; Load
 * itself skips it, since it brings in the new balances. A video price leaves that path: UseRes
 * hands the flow a callback from VideoAnswer, which judges the answer when it arrives.
 */
#include "save/ResManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "save/GameConfig.h"

namespace {

// A balance that wrapped past INT32_MAX would turn a rich player broke and save it that way; it
// stays at the top instead. Gains are never negative here, so only the top needs a bound.
int SaturatingAdd(int balance, int gain) {
    // One operand is widened before the addition, since a sum in int would overflow before min
    // could see it. A balance of 2147483600 with a gain of 100 makes 2147483700 in 64 bits and
    // comes back as 2147483647.
    return static_cast<int>(std::min<int64_t>(int64_t{balance} + gain, INT32_MAX));
}

ResManager::ChangeObserver& Observer() {
    // Built on first use and held outside the wallet object, so an observer can be set before any
    // wallet exists.
    static ResManager::ChangeObserver observer;
    return observer;
}

}  // namespace

void ResManager::SetChangeObserver(ChangeObserver observer) { Observer() = std::move(observer); }

// Equal balances are reported too: a gain of 0, or one made at the top, reaches the observer with
// before equal to after.
void ResManager::Report(int type, int before, int after, const Cause& cause) {
    if (Observer()) Observer()(type, before, after, cause);
}

// The whole set is replaced, so a hook left empty in the new one is unset even if the old one had
// it. Clearing the flag lets a missing video flow be logged once more for the new set.
void ResManager::SetHooks(Hooks newHooks) {
    hooks = std::move(newHooks);
    missingVideoLogged = false;
}

void ResManager::Load() {
    GameConfig* config = GameConfig::instance();
    // The old balances are copied first, and both new ones are in place before the first report,
    // so an observer that reads the wallet finds no mix of old and new.
    const int gold = Gold, diamond = Diamond;
    Gold = config->Gold();
    Diamond = config->Diamond();
    Report(kGold, gold, Gold, {kLoadCause, {}});
    Report(kDiamond, diamond, Diamond, {kLoadCause, {}});
    SetUI();
}

void ResManager::SetUI() {
    if (hooks.onGold) hooks.onGold(Gold);
    if (hooks.onDiamond) hooks.onDiamond(Diamond);
}

// True means the caller must stop without touching a balance; UseRes also answers 0 to its
// callback.
bool ResManager::RefusedDuringLoad(const std::string& what) {
    if (!GameConfig::instance()->IsApplyingLoad()) return false;
    engine::Log::Warning("ResManager: " + what + " refused: a load is being applied, the loaded balances stand");
    return true;
}

std::string ResManager::VideoVoidedText() {
    // Language type 0 gets the Korean text and every other value the English one.
    return GameConfig::instance()->GetLanguageType() == 0
               ? "저장된 게임을 불러온 뒤에 끝난 동영상이라 보상이 없습니다"
               : "The video ended after a saved game was loaded: it pays nothing";
}

std::function<void(int)> ResManager::VideoAnswer(std::function<void(int)> result) {
    // The count is captured at the ask because a load may begin and end before the answer, when
    // IsApplyingLoad is false again. Asked at count 3 and answered with 1 at count 4, the video
    // pays 0. An answer of 0 passes through unchanged and brings no notice.
    const int loadsAtAsk = GameConfig::instance()->LoadsBegun();
    // The wallet is looked up at the answer: tests replace the singleton between the two.
    return [loadsAtAsk, result = std::move(result)](int r) {
        const bool voided = r == 1 && GameConfig::instance()->LoadsBegun() != loadsAtAsk;
        if (voided) engine::Log::Warning("ResManager: a rewarded video asked before a load ended after it; it pays nothing");
        if (result) result(voided ? 0 : r);
        // After the caller's own answer to a 0, so that this is what the player reads.
        if (!voided) return;
        const Hooks& hooks = ResManager::instance()->hooks;
        if (hooks.onNotice) hooks.onNotice(VideoVoidedText());
    };
}

// A type other than gold and diamonds passes the load check and changes no balance, but a gain of
// 0 or more still ends in the upgrade refresh.
void ResManager::AddRes(int type, int res, const Cause& cause) {
    if ((type == kGold || type == kDiamond) &&
        RefusedDuringLoad("AddRes(" + std::to_string(type) + ", " + std::to_string(res) + ")"))
        return;
    if (res < 0) {
        engine::Log::Error("ResManager: AddRes(" + std::to_string(type) + ", " + std::to_string(res) +
                           ") refused: a gain cannot be negative, spend through UseRes");
        return;
    }
    if (type == kGold) {
        const int before = Gold;
        Gold = SaturatingAdd(Gold, res);
        Report(kGold, before, Gold, cause);
        if (hooks.onGold) hooks.onGold(Gold);
        GameConfig::instance()->SaveGold(Gold);
        // The record gets the full gain even when the balance stopped at the top: 100 is recorded
        // though the balance rose by only 47.
        if (hooks.onRecord) hooks.onRecord(kAchieveGetGold, kGold, res);
    } else if (type == kDiamond) {
        const int before = Diamond;
        Diamond = SaturatingAdd(Diamond, res);
        Report(kDiamond, before, Diamond, cause);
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

void ResManager::UseRes(int type, int res, std::function<void(int)> result, const Cause& cause) {
    // Holds the callback by reference, so it must not be used once result has been moved into the
    // video answer; that branch returns at once.
    auto report = [&result](int paid) {
        if (result) result(paid);
    };
    if (type == kVideo) {
        if (RefusedDuringLoad("a video price")) return report(0);
        if (hooks.showVideo) {
            hooks.showVideo(VideoAnswer(std::move(result)));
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
    // This comes before the load check, so an unknown type returns silently even during a load,
    // and its caller gets no answer.
    if (type != kGold && type != kDiamond) return;
    if (RefusedDuringLoad("UseRes(" + std::to_string(type) + ", " + std::to_string(res) + ")")) return report(0);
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
        // The earlier balance is rebuilt from the new one: 50 diamonds less a price of 20 leaves
        // 30, and the report reads 50 to 30.
        Report(kDiamond, Diamond + res, Diamond, cause);
        if (hooks.onDiamond) hooks.onDiamond(Diamond);
        GameConfig::instance()->SaveDiamond(Diamond);
        if (hooks.onRecord) hooks.onRecord(kAchieveUseDiamond, kDiamond, res);
    } else {
        if (Gold < res) return report(0);
        Gold -= res;
        Report(kGold, Gold + res, Gold, cause);
        if (hooks.onGold) hooks.onGold(Gold);
        GameConfig::instance()->SaveGold(Gold);
        if (hooks.onRecord) hooks.onRecord(kAchieveUseGold, kGold, res);
    }
    // A spend anywhere (shop, skills) can leave an upgrade unaffordable: the badge follows.
    if (hooks.onUpgradeRefresh) hooks.onUpgradeRefresh();
    // The answer comes last, so a callback that reads the wallet or spends again finds this
    // payment already shown, passed on for saving and recorded.
    report(1);
}
