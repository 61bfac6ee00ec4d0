/*
 * Reads the live game singletons, the captured log and the wallet's change reports, and returns
 * the first fact that does not hold in a frame. Check runs CheckAll and then sifts its answer
 * through the table of known faults. Between frames the object keeps a ledger of the wallet, the
 * ids on the field, the length of the boss fight and the progress expected after a restart.
 * CarryForRestart packs the part of this state that the next process's constructor unpacks.
 */
#include "app/MonkeyWatch.h"

#include <algorithm>
#include <climits>
#include <iostream>
#include <set>
#include <utility>

#include "battle/EnemyManager.h"
#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "app/MonkeyKnownFaults.h"
#include "content/BotContent.h"
#include "bot/Invariants.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "ui/UIManager.h"
#include "ui/UI_Popup.h"

namespace app {

namespace {

// A boss fight is a countdown of well under a minute plus one 15 s bonus; this many unpaused
// seconds without an end means it never ends.
constexpr double kBossLongestSeconds = 180;

// Error lines a player's taps are allowed to cause: the refusals of an import of a file that is
// missing or damaged (the monkey damages its export on purpose, and imports before exporting).
constexpr const char* kDeclaredImportLines[] = {
    "UI_PopupExtras: cannot read ",
    "UI_PopupExtras: the import is refused, nothing changed",
};

BrokenInvariant Broken(std::string name, std::string detail) { return {std::move(name), std::move(detail)}; }

// Written out by hand, so a popup missing here is looked at only while it is the current one.
// Handles without an object are left out.
std::vector<engine::GameObject*> Popups(UIManager* ui) {
    std::vector<engine::GameObject*> out;
    for (auto* h : {&ui->PopupUpgrade, &ui->PopupAchieve, &ui->PopupShop, &ui->PopupBook, &ui->PopupNewNinja,
                    &ui->PopupCheat, &ui->PopupOption, &ui->PopupThiefReward, &ui->PopupExit, &ui->PopupCheckAds,
                    &ui->PopupAway, &ui->PopupStats, &ui->PopupExtras})
        if (engine::GameObject* go = h->get()) out.push_back(go);
    return out;
}

// On screen and answering: shown, and its close has not begun.
bool Shown(engine::GameObject* popup) {
    const UI_Popup* p = UIManager::PopupOf(popup);
    return popup->activeInHierarchy() && p && p->IsOpen();
}

bool GameUp() { return GameManager::IsInstance() && UIManager::IsInstance(); }

}  // namespace

engine::Json ProgressFacts() {
    if (!GameUp() || !GameManager::instance()->IsGameReady()) return nullptr;
    GameManager* gm = GameManager::instance();
    engine::Json facts;
    facts["gold"] = GameConfig::instance()->Gold();
    facts["diamond"] = GameConfig::instance()->Diamond();
    facts["enemyLevel"] = EnemyManager::instance()->GetEnemyLevel();
    facts["seedLevel"] = gm->GetSeedLevel();
    facts["popMax"] = gm->GetNinjaPopMax();
    std::vector<std::pair<int, int>> ninjas;
    for (auto& handle : gm->GetNinjaList())
        if (engine::GameObject* go = handle.get())
            if (const ::Ninja* n = go->GetComponent<::Ninja>()) ninjas.emplace_back(n->GetID(), n->GetLevel());
    // Sorted by id, then level, so that equal fields compare equal in whatever order the list
    // holds them: (7,2),(3,5) and (3,5),(7,2) both give [[3,5],[7,2]].
    std::sort(ninjas.begin(), ninjas.end());
    engine::Json list = engine::Json::array();
    for (auto [id, level] : ninjas) list.push_back({id, level});
    facts["ninjas"] = std::move(list);
    return facts;
}

MonkeyWatch::MonkeyWatch(const engine::Json& carry) {
    if (carry.is_object()) {
        baseSeconds = carry.value("seconds", 0.0);
        if (carry.contains("expected")) expected = carry["expected"];
        damagedExport = carry.value("damagedExport", false);
        engine::WallClock::SetOffset(carry.value("clockOffset", int64_t{0}));
    }
    engine::Log::StartCapture();
    PinWallClock();
    // The observer holds this object's address, so the watch has to stay in place until the
    // destructor puts an empty observer there.
    ResManager::SetChangeObserver([this](int type, int before, int after, const ResManager::Cause& cause) {
        OnWalletChange(type, before, after, cause);
    });
}

MonkeyWatch::~MonkeyWatch() {
    ResManager::SetChangeObserver({});
    engine::Log::StopCapture();
}

// Keeps a running balance per currency; a type other than kGold counts as diamonds. A bad change
// is only stored here, and CheckLedger returns it at the next check.
void MonkeyWatch::OnWalletChange(int type, int before, int after, const ResManager::Cause& cause) {
    const std::string what = type == ResManager::kGold ? "gold" : "diamonds";
    long long& kept = type == ResManager::kGold ? ledgerGold : ledgerDiamond;
    // A load takes its balances as they are, and begins a new history of claims and kills.
    if (cause.kind == ResManager::kLoadCause) {
        kept = after;
        // A load reports one currency at a time, yet ledgerBased is about to vouch for both. The
        // other balance is read from the wallet, or it would not rest on any real amount.
        if (!ledgerBased) (type == ResManager::kGold ? ledgerDiamond : ledgerGold) =
                              type == ResManager::kGold ? ResManager::instance()->Diamond : ResManager::instance()->Gold;
        ledgerBased = true;
        paidCauses.clear();
        return;
    }
    // Added before the early return, so the sum stays right while an earlier bad change still
    // waits to be named.
    kept += after - before;
    if (ledgerBroken) return;
    const std::string change = std::to_string(after - before) + " " + what;
    // A cause left at its default kind counts as none. With an id, a cause may pay each currency
    // once between loads: kind k, id 3 stores "k 3 gold", so a second gold payment fails to
    // insert, while "k 3 diamonds" is still free. Causes without an id may repeat.
    if (cause.kind.empty() || cause.kind == ResManager::Cause{}.kind)
        ledgerBroken = Broken("wallet-ledger", "a change of " + change + " names no cause");
    else if (!cause.id.empty() && !paidCauses.insert(cause.kind + " " + cause.id + " " + what).second)
        ledgerBroken = Broken("wallet-ledger", cause.kind + " " + cause.id + " paid " + what + " twice (" + change + ")");
}

double MonkeyWatch::TotalSeconds() const { return baseSeconds + engine::Time::realtimeAsDouble(); }

void MonkeyWatch::PinWallClock() const {
    // The cast drops the fraction: 90.7 s gives the start plus 90. The total includes earlier
    // processes, so a restart does not send the clock back to the start date.
    engine::WallClock::SetFixed(content::kPinnedClockStart + static_cast<int64_t>(TotalSeconds()));
}

void MonkeyWatch::DeclareDamagedExport() { damagedExport = true; }

engine::Json MonkeyWatch::CarryForRestart() const {
    engine::Json carry;
    carry["seconds"] = TotalSeconds();
    carry["clockOffset"] = engine::WallClock::Offset();
    carry["damagedExport"] = damagedExport;
    // A restart before the first comparison keeps the older expectation. The restart past a known
    // fault expects nothing (the fault may have left the field apart from what is saved), and so
    // does one while play is not running: between a load's confirmation and the end of its rebuild
    // the loaded progress is saved while the old field is still on screen.
    engine::Json now = ProgressFacts();
    const bool settled = GameUp() && GameManager::instance()->IsGameStarted();
    // The order of the cases matters: a known fault outranks the rest, and the older expectation
    // survives only when there are no facts now. Null makes the next process skip the comparison.
    carry["expected"] = afterKnown ? engine::Json() : now.is_null() ? expected : settled ? now : engine::Json();
    return carry;
}

// A fault is swallowed only when tolerateKnown is set and the table has it. Seen in frames 10 and
// 11, gone in 12 and back in 13, it raises knownPending at 10 and 13, because a frame with nothing
// broken drops knownActive.
std::optional<BrokenInvariant> MonkeyWatch::Check() {
    std::optional<BrokenInvariant> broken = CheckAll();
    if (!broken) knownActive = false;
    if (!broken || !tolerateKnown) return broken;
    const KnownFault* known = FindKnownFault(*broken);
    if (!known) return broken;
    if (!knownActive) knownPending = true;
    knownActive = true;
    lastKnown = *broken;
    afterKnown = true;
    if (knownSeen.insert(known->item).second)
        std::cout << "monkey: known fault at " << static_cast<long long>(TotalSeconds()) << " s (" << known->item
                  << "): " << broken->name << ": " << broken->detail << std::endl;
    return std::nullopt;
}

// The log and the ledger come before GameUp because they need no scene. The first broken fact ends
// the frame's checks, so later ones neither run nor update their state: a broken popup fact leaves
// bossSeconds as it was.
std::optional<BrokenInvariant> MonkeyWatch::CheckAll() {
    PinWallClock();
    if (auto b = CheckLog()) return b;
    if (auto b = CheckLedger()) return b;
    if (!GameUp()) return std::nullopt;
    if (auto b = CheckRestart()) return b;
    if (auto b = CheckPopups()) return b;
    if (auto b = CheckWallet()) return b;
    if (auto b = CheckField()) return b;
    return CheckBoss();
}

// Several popups may be shown together as long as one of them is current. The pause rule goes one
// way: a paused game without a popup is no fault.
std::optional<BrokenInvariant> MonkeyWatch::CheckPopups() const {
    UIManager* ui = UIManager::instance();
    GameManager* gm = GameManager::instance();
    engine::GameObject* current = ui->currentPopup();
    std::vector<std::string> shown;
    bool currentShown = false;
    for (engine::GameObject* popup : Popups(ui))
        if (Shown(popup)) {
            shown.push_back(popup->name());
            currentShown = currentShown || popup == current;
        }
    if (current && !Shown(current))
        return Broken("popup-current", "the current popup " + current->name() + " is not shown");
    if (!shown.empty() && !currentShown)
        return Broken("popup-current", shown.front() + " is shown and no shown popup is current" +
                                           (current ? " (current: " + current->name() + ")" : std::string()));
    if (!shown.empty() && !gm->IsPause())
        return Broken("popup-paused", shown.front() + " is shown while the game runs");
    return std::nullopt;
}

std::optional<BrokenInvariant> MonkeyWatch::CheckWallet() const {
    const ResManager* wallet = ResManager::instance();
    // Both ends of the range pass, and -1 is reported. This stands before the early return below,
    // so it also holds during a load.
    for (auto [name, value] : {std::pair<const char*, long long>{"gold", wallet->Gold}, {"diamonds", wallet->Diamond}})
        if (value < 0 || value > INT_MAX)
            return Broken("currency-range", std::string(name) + " at " + std::to_string(value));
    // Between a load's confirmation and the end of its rebuild the saved values lead the wallet.
    if (!GameManager::instance()->IsGameStarted()) return std::nullopt;
    if (wallet->Gold != GameConfig::instance()->Gold() || wallet->Diamond != GameConfig::instance()->Diamond())
        return Broken("wallet-saved", "the wallet holds " + std::to_string(wallet->Gold) + " gold, " +
                                          std::to_string(wallet->Diamond) + " diamonds; the saved values are " +
                                          std::to_string(GameConfig::instance()->Gold()) + ", " +
                                          std::to_string(GameConfig::instance()->Diamond()));
    return std::nullopt;
}

std::optional<BrokenInvariant> MonkeyWatch::CheckLedger() {
    if (ledgerBroken) return std::exchange(ledgerBroken, std::nullopt);
    const ResManager* wallet = ResManager::instance();
    // Until the first load the wallet's balances are the base.
    if (!ledgerBased) {
        ledgerBased = true;
        ledgerGold = wallet->Gold;
        ledgerDiamond = wallet->Diamond;
    }
    // With the ledger at 100, a reported gain of 50 makes 150; a wallet holding 170 then has 20
    // that no report explains.
    if (wallet->Gold == ledgerGold && wallet->Diamond == ledgerDiamond) return std::nullopt;
    auto found = Broken("wallet-ledger", "the wallet holds " + std::to_string(wallet->Gold) + " gold, " +
                                             std::to_string(wallet->Diamond) + " diamonds; its reported changes add up to " +
                                             std::to_string(ledgerGold) + ", " + std::to_string(ledgerDiamond));
    // Named once: the next frames compare against what the wallet holds now.
    ledgerGold = wallet->Gold;
    ledgerDiamond = wallet->Diamond;
    return found;
}

// Learns which ninjas are new by comparing with the last frame. A duplicate id returns before
// fieldIds and lastCount are replaced, so the next frame still compares with the older field.
std::optional<BrokenInvariant> MonkeyWatch::CheckField() {
    GameManager* gm = GameManager::instance();
    std::set<int> ids;
    // Counts this frame's newcomers, so each is measured against the field as it fills. With a
    // limit of 10 and 9 ninjas before, the first newcomer sees 9 and is within it, the second sees
    // 10 and is marked. In the first frame every ninja is new, so a loaded field of 11 gets its
    // last one marked.
    int added = 0;
    for (auto& handle : gm->GetNinjaList())
        if (engine::GameObject* go = handle.get())
            if (const ::Ninja* n = go->GetComponent<::Ninja>()) {
                const int id = n->GetID();
                if (!ids.insert(id).second)
                    return Broken("ninja-id-unique", "ninja id " + std::to_string(id) + " is on the field twice");
                // A ninja that arrives on a full field can only be the book's seed, which ignores the limit.
                if (!fieldIds.count(id) && lastCount + added++ >= gm->GetNinjaPopMax()) overLimitIds.insert(id);
            }
    fieldIds = ids;
    lastCount = static_cast<int>(ids.size());
    // Marks are not erased, so only marked ninjas still on the field may widen the limit. With a
    // limit of 10 and one marked, 11 ninjas pass and 12 fail.
    int granted = 0;
    for (int id : ids) granted += overLimitIds.count(id) ? 1 : 0;
    if (gm->IsGameReady() && lastCount > gm->GetNinjaPopMax() + granted)
        return Broken("population-limit", std::to_string(lastCount) + " ninjas on a field limited to " +
                                              std::to_string(gm->GetNinjaPopMax()) + " (" + std::to_string(granted) +
                                              " of them over the limit from the book)");
    // The population fact is skipped here because it was judged above with the allowance. It is
    // recognised by its wording, so this fragment must change together with that sentence.
    for (const std::string& fact : bot::CheckInvariants())
        if (fact.find("ninjas on a field limited to") == std::string::npos) return Broken("field-facts", fact);
    return std::nullopt;
}

// Sums only frames in which neither the game nor the application is paused, so a popup left open
// over a fight adds nothing. A checked frame without boss mode sets the sum back to 0.
std::optional<BrokenInvariant> MonkeyWatch::CheckBoss() {
    const bool on = EnemyManager::instance()->BossMode();
    if (!on) {
        bossOn = false;
        bossSeconds = 0;
        return std::nullopt;
    }
    if (!bossOn) bossOn = true;
    if (!GameManager::instance()->IsPause() && !engine::App::IsApplicationPaused())
        bossSeconds += engine::Time::unscaledDeltaTime();
    if (bossSeconds > kBossLongestSeconds)
        return Broken("boss-ends", "the boss fight of level " + std::to_string(EnemyManager::instance()->GetEnemyLevel()) +
                                       " has run " + std::to_string(static_cast<int>(bossSeconds)) +
                                       " s of play without an end");
    return std::nullopt;
}

// Compares once, in the first frame that has facts, and keeps the expectation until then. Clearing
// it before the comparison makes a difference come back in one frame, not in every later one.
std::optional<BrokenInvariant> MonkeyWatch::CheckRestart() {
    if (expected.is_null()) return std::nullopt;
    engine::Json now = ProgressFacts();
    if (now.is_null()) return std::nullopt;
    engine::Json before = std::move(expected);
    expected = nullptr;
    if (now == before) return std::nullopt;
    // Names the first fact that differs, such as gold at 450 now and 500 before. A fact absent now
    // reads as null.
    for (auto& [key, value] : before.items())
        if (now[key] != value)
            return Broken("restart-state", "after the restart " + key + " is " + now[key].dump() +
                                               "; before the quit it was " + value.dump());
    return Broken("restart-state", "after the restart the progress differs: " + now.dump());
}

// Each call empties the capture, so a line is judged once. The first undeclared error is returned
// and the rest of that batch is dropped.
std::optional<BrokenInvariant> MonkeyWatch::CheckLog() {
    std::vector<engine::LogLine> lines = engine::Log::Captured();
    engine::Log::ClearCapture();
    for (const engine::LogLine& line : lines) {
        if (line.level != engine::LogLevel::Error) continue;
        const bool declared = std::any_of(std::begin(kDeclaredImportLines), std::end(kDeclaredImportLines),
                                          [&](const char* f) { return line.text.find(f) != std::string::npos; });
        if (declared) continue;
        return Broken("log-error", line.text);
    }
    return std::nullopt;
}

}  // namespace app
