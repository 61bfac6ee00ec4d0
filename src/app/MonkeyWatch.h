// What must hold in every frame of the game whatever a player does, checked after each frame of a
// monkey run and of a script replayed with --monkey-check. Each broken fact has a short name of
// its own (the shrinker keeps a cut only when the same name breaks again) and a sentence.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/core/Json.h"
#include "save/ResManager.h"

namespace app {

struct BrokenInvariant {
    std::string name;    // e.g. "popup-current"
    std::string detail;  // what was seen
};

class MonkeyWatch {
public:
    // `carry` is what the process before a restart handed on (empty for the first process).
    explicit MonkeyWatch(const engine::Json& carry);
    ~MonkeyWatch();

    // After every frame: the first broken invariant, or nothing.
    std::optional<BrokenInvariant> Check();
    // Faults filed elsewhere (MonkeyKnownFaults) are named once on stdout and let pass.
    bool tolerateKnown = false;
    // Set when a known fault appears (in a frame after one where it was not seen): the command
    // under way stops, and the run mends the game (closes the popup left on screen, or restarts),
    // so that what follows is not the known fault's aftermath. The caller clears it.
    bool knownPending = false;
    // A known fault is seen in this frame.
    bool knownActive = false;
    BrokenInvariant lastKnown;  // the known fault let pass last
    // Just before a restart: the state now is what the next process must start from.
    engine::Json CarryForRestart() const;
    // The export file was damaged on purpose: the import's refusal lines are expected.
    void DeclareDamagedExport();
    // Game seconds played by every process of the run, this one included.
    double TotalSeconds() const;
    // The wall clock follows the game's own time from a fixed date, so that a run repeats exactly.
    void PinWallClock() const;

private:
    std::optional<BrokenInvariant> CheckAll();
    std::optional<BrokenInvariant> CheckPopups() const;
    std::optional<BrokenInvariant> CheckWallet() const;
    std::optional<BrokenInvariant> CheckField();
    std::optional<BrokenInvariant> CheckBoss();
    std::optional<BrokenInvariant> CheckRestart();
    std::optional<BrokenInvariant> CheckLog();
    std::optional<BrokenInvariant> CheckLedger();
    // Every change the wallet reports: a known cause, a one-shot cause once, the sum kept.
    void OnWalletChange(int type, int before, int after, const ResManager::Cause& cause);

    double baseSeconds = 0;           // game seconds of the processes before this one
    engine::Json expected;            // the state saved at the last restart, until it is compared
    double bossSeconds = 0;           // unpaused seconds of the boss fight on now
    bool bossOn = false;
    bool damagedExport = false;
    std::set<int> fieldIds;           // the ninjas of the last frame
    std::set<int> overLimitIds;       // ninjas that arrived on a full field
    int lastCount = 0;
    bool afterKnown = false;          // a known fault was let pass in this process
    std::set<std::string> knownSeen;  // the known faults already named
    // The ledger of the wallet's causes: the balances the reported changes add up to since the
    // last load, and the one-shot causes paid since then.
    bool ledgerBased = false;
    long long ledgerGold = 0, ledgerDiamond = 0;
    std::set<std::string> paidCauses;
    std::optional<BrokenInvariant> ledgerBroken;  // the first bad change, until a check names it
};

// The facts a restart must keep (wallet, field, enemy level): the game's own state now, or null
// when the game scene is not up.
engine::Json ProgressFacts();

}  // namespace app
