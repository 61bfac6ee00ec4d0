#pragma once
// The wallet: gold and diamonds, and the only way to change them. Every change is saved at once
// through GameConfig, shown through the HUD hooks and reported to the achievement records.
//
// Resource (price) types: 1 diamonds, 2 gold, 11 a rewarded video instead of a price. Any other
// type adds and spends nothing, and checks as unaffordable.
//
// Balances stop at INT32_MAX: a gain that would pass it leaves the balance at INT32_MAX rather than
// wrapping into a negative number. Negative gains and negative prices are refused with a log line.
//
// Every change of a balance is reported, with its cause, to the change observer when one is set
// (the monkey's ledger): AddRes and UseRes name theirs, Load reports the balances it takes as kind
// "load". A call that names no cause reports kind "unknown".
//
// The HUD, the achievement records and the rewarded-video flow plug in through Hooks, set by the
// game scene; an unset hook is skipped, except showVideo: without it a type-11 price reports 0 to
// its callback (nothing is paid) and the first such call logs that the video flow is missing.
//
// While a load is being applied (GameConfig::IsApplyingLoad) the balances belong to the progress
// being replaced: gains are refused and prices report 0, with a log line, and nothing is saved.
// A rewarded video asked before a load began answers 0 whatever the viewer did (it would pay on
// the old balances, or on the loaded ones for something of the old game), and the player is told.

#include <functional>
#include <string>

#include "core/Singleton.h"

// Why the wallet changes: a short kind, and for a cause that may pay only once, its id.
struct WalletCause {
    std::string kind = "unknown";  // a call that names no cause shows as this
    std::string id;                // empty: a cause that may pay again (a skill price, a cheat)
};

class ResManager : public Singleton<ResManager> {
public:
    struct Hooks {
        std::function<void(int)> onGold;             // HUD SetGold(balance)
        std::function<void(int)> onDiamond;          // HUD SetDiamond(balance)
        std::function<void()> onUpgradeRefresh;      // HUD SetUpgradeEnableRefresh()
        // AchieveManager.UpdateAchieveRecord(achieveKind, targetId, amount)
        std::function<void(int achieveKind, int targetId, int amount)> onRecord;
        // UIManager.ShowVideo(result): plays a rewarded video, later calls result(1) when it paid
        // its reward and result(0) otherwise, once.
        std::function<void(std::function<void(int)> result)> showVideo;
        std::function<void(const std::string& text)> onNotice;  // UIManager.ShowAlert(text)
    };

    using Cause = WalletCause;
    // One change of a balance of type 1 or 2: the balance before and after it, and its cause.
    using ChangeObserver = std::function<void(int type, int before, int after, const Cause& cause)>;
    static constexpr const char* kLoadCause = "load";

    // Resource type codes.
    static constexpr int kDiamond = 1;
    static constexpr int kGold = 2;
    static constexpr int kVideo = 11;

    // Achievement kinds the wallet reports to (the numbers of the achievement table).
    static constexpr int kAchieveGetGold = 7;
    static constexpr int kAchieveGetDiamond = 8;
    static constexpr int kAchieveUseGold = 9;
    static constexpr int kAchieveUseDiamond = 10;

    // Made by Singleton::instance(); tests drop it with ResetInstanceForTests().
    ResManager() = default;

    // Replaces the scene hooks.
    void SetHooks(Hooks hooks);
    // Replaces the change observer (empty: none); it outlives the wallet across test resets.
    static void SetChangeObserver(ChangeObserver observer);

    // Takes both balances from GameConfig and shows them.
    void Load();
    // Shows both balances.
    void SetUI();
    // Adds a gain of `res` (0 or more) to `type`, saves and reports it; always recounts upgrades.
    void AddRes(int type, int res, const Cause& cause = {});
    // True when `type` holds at least `res`; false for the video and unknown types.
    bool CheckRes(int type, int res) const;
    // Pays `res` of `type`, recounts upgrades and calls result(1), or result(0) when it cannot be
    // paid; type 11 plays a video instead and reports later; unknown types never call result.
    void UseRes(int type, int res, std::function<void(int)> result, const Cause& cause = {});

    // Wraps the answer of a rewarded video asked now: a load begun before it comes turns a paid
    // answer into 0 and tells the player. Every video payout goes through one of these.
    static std::function<void(int)> VideoAnswer(std::function<void(int)> result);
    // What the player is told then, in the game's language.
    static std::string VideoVoidedText();

    int Gold = 0;
    int Diamond = 0;

private:
    Hooks hooks;
    bool missingVideoLogged = false;
    // Logs and answers true when a load is being applied; `what` names the refused change.
    static bool RefusedDuringLoad(const std::string& what);
    // Tells the change observer, if any.
    static void Report(int type, int before, int after, const Cause& cause);
};
