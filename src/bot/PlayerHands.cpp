/*
 * Reads the running game through its manager singletons and plays it by calling the handlers
 * behind the screen's controls. The class keeps no state, so every query asks the managers afresh
 * and its answer can be stale after the next action or frame. Actions on popup rows go through
 * handles that may be empty; then they do nothing or answer false or 0. Fusing and buying take
 * their result from a game value read before and after the handler runs, since the handlers
 * themselves report nothing back here.
 */
#include "bot/PlayerHands.h"

#include <algorithm>

#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "battle/RespawnArea.h"
#include "data/DataManager.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "services/GoogleAdmob.h"
#include "skills/SkillManager.h"
#include "ui/UIMiniButton.h"
#include "ui/UIManager.h"
#include "ui/UI_ItemAchieve.h"
#include "ui/UI_PopupAchieve.h"
#include "ui/UI_PopupBook.h"
#include "ui/UI_PopupOption.h"
#include "ui/UI_PopupShop.h"
#include "ui/UI_PopupUpgrade.h"
#include "ui/UI_ScrollAchieve.h"
#include "ui/Button_ShopAds.h"
#include "ui/UI_ItemShop.h"
#include "ui/UI_ScrollShop.h"

namespace bot {

namespace {

// The leading test on the handle and on the open popup keeps two nulls from counting as a match:
// with nothing open, the answer is false even for a popup that was never set.
bool IsCurrent(const engine::Handle<engine::GameObject>& popup) {
    UIManager* ui = UIManager::instance();
    return popup && ui->currentPopup() && ui->currentPopup() == popup.get();
}

template <class T>
T* PopupComponent(const engine::Handle<engine::GameObject>& popup) {
    // An empty handle and an object without the component both come back as null, so callers need
    // one test for the two cases.
    return popup ? popup->GetComponent<T>() : nullptr;
}

::Ninja* HatchedNinja(const engine::Handle<engine::GameObject>& h) {
    // Hatched means the Ninja component reports IsActive(). A listed handle without an object, or
    // an object without the component, gives null as well, so loops over the ninja list can simply
    // skip null.
    engine::GameObject* go = h.get();
    ::Ninja* n = go ? go->GetComponent<::Ninja>() : nullptr;
    return n && n->IsActive() ? n : nullptr;
}

// Searches the rows the popup holds without asking whether that popup is open, which lets
// BuyUpgrade work while it is closed. Null means no popup, no scroll list or no row of that kind.
UI_ItemUpgrade* UpgradeRow(UpgradeDef kind) {
    auto* popup = PopupComponent<UI_PopupUpgrade>(UIManager::instance()->PopupUpgrade);
    if (!popup || !popup->ScrollContents) return nullptr;
    for (auto& h : popup->ScrollContents->itemList)
        if (UI_ItemUpgrade* row = h.get(); row && row->itemType == kind) return row;
    return nullptr;
}

}  // namespace

bool PlayerHands::GameReady() const { return GameManager::instance()->IsGameReady(); }
bool PlayerHands::GameStarted() const { return GameManager::instance()->IsGameStarted(); }
bool PlayerHands::AnyPopup() const { return static_cast<bool>(UIManager::instance()->currentPopup()); }
bool PlayerHands::QuestionOpen() const { return IsCurrent(UIManager::instance()->PopupCheckAds); }
bool PlayerHands::ThiefOfferOpen() const { return IsCurrent(UIManager::instance()->PopupThiefReward); }
bool PlayerHands::NewNinjaOpen() const { return IsCurrent(UIManager::instance()->PopupNewNinja); }
bool PlayerHands::VideoPlaying() const { return UIManager::instance()->IsVideoInFlight(); }
// IsInstance() comes first so that asking about a video does not depend on the ad component being
// in the scene; without it the answer is plainly false.
bool PlayerHands::VideoReady() const { return GoogleAdmob::IsInstance() && GoogleAdmob::instance()->IsVideoReady(); }
int PlayerHands::Gold() const { return ResManager::instance()->Gold; }
int PlayerHands::Diamonds() const { return ResManager::instance()->Diamond; }
int PlayerHands::Seeds() const { return GameManager::instance()->GetSeedCount(); }
int PlayerHands::Ninjas() const { return GameManager::instance()->GetNinjaCount(); }
int PlayerHands::PopulationLimit() const { return GameManager::instance()->GetNinjaPopMax(); }
int PlayerHands::EnemyLevel() const { return EnemyManager::instance()->GetEnemyLevel(); }
bool PlayerHands::BossMode() const { return EnemyManager::instance()->BossMode(); }

std::optional<BossView> PlayerHands::Boss() const {
    // Outside a boss fight there is no view at all, rather than a view full of zeros.
    if (!BossMode()) return std::nullopt;
    for (Enemy* e : EnemyManager::instance()->Enemies()) {
        if (e->info.Boss != 1) continue;
        BossView view{e->GetHP(), e->HP, 0, e->info.bossTime};
        // The total is the boss's own time plus the bought extra, with the fraction cut off: a
        // bossTime of 30 and a Value of 5.5 make 35. When no upgrade record is found, the boss's
        // own time stands alone.
        const int extraLevel = GameConfig::instance()->GetUpgradeItemLevel(static_cast<int>(UpgradeDef::AddBossTime));
        if (const UpgradeData* extra = DataManager::instance()->GetUpgradeItem(UpgradeDef::AddBossTime, extraLevel))
            view.totalSeconds += static_cast<int>(extra->Value);
        // The countdown can be absent while the boss is listed; secondsLeft then keeps the 0 set
        // above, so 0 does not prove that the time ran out.
        if (const auto* countdown = GameManager::instance()->GetBossCountdown()) view.secondsLeft = countdown->totalTime;
        return view;
    }
    // Boss mode can be on while no listed enemy carries the boss flag, so callers must test the
    // result even when BossMode() is true.
    return std::nullopt;
}

std::vector<int> PlayerHands::HatchedLevels() const {
    std::vector<int> levels;
    for (auto& h : GameManager::instance()->GetNinjaList())
        if (::Ninja* n = HatchedNinja(h)) levels.push_back(n->GetLevel());
    // Sorting through reverse iterators puts the highest level first. BestFusableLevel depends on
    // this order, both to find pairs side by side and to meet the highest pair first.
    std::sort(levels.rbegin(), levels.rend());
    return levels;
}

// Counts ninjas that have not hatched too, unlike HatchedLevels, so the result can be above that
// list's first entry. An empty field gives 0.
int PlayerHands::HighestNinjaLevel() const {
    int top = 0;
    for (auto& h : GameManager::instance()->GetNinjaList())
        if (engine::GameObject* go = h.get())
            if (::Ninja* n = go->GetComponent<::Ninja>()) top = std::max(top, n->GetLevel());
    return top;
}

// Adds up damage per throw divided by seconds per throw. A throw worth 100 with criticalAdd 25
// counts as 125, and at an interval of 0.5 that ninja adds 250.
double PlayerHands::FieldPower() const {
    double power = 0;
    for (auto& h : GameManager::instance()->GetNinjaList())
        if (::Ninja* n = HatchedNinja(h)) {
            // A critical hit doubles a throw: on the mean a throw is worth (1 + chance) of one.
            const double hit = ::Ninja::ThrowDamage(n->attackDamage, n->attackUp, false, false) * (1 + n->criticalAdd * 0.01);
            // The floor of 0.05 keeps a zero interval from dividing by zero and caps the estimate
            // at 20 throws a second for one ninja.
            power += hit / std::max(static_cast<double>(n->AttackInterval()), 0.05);
        }
    return power;
}

int PlayerHands::BestFusableLevel() const {
    const int maxLevel = DataManager::instance()->GetMaxNinjaLevel();
    const std::vector<int> levels = HatchedLevels();
    // Equal levels are neighbours in the sorted list, so comparing each entry with the one before
    // is enough: 9, 7, 7, 3, 3 gives 7. Pairs at the maximum level are passed over because they
    // cannot fuse further. Starting at 1 also makes an empty or single-entry list fall through to
    // 0.
    for (size_t i = 1; i < levels.size(); ++i)
        if (levels[i] == levels[i - 1] && levels[i] < maxLevel) return levels[i];
    return 0;
}

std::vector<UpgradeOffer> PlayerHands::UpgradeOffers() const {
    std::vector<UpgradeOffer> offers;
    ResManager* wallet = ResManager::instance();
    GameConfig* config = GameConfig::instance();
    for (const auto& [kind, rows] : DataManager::instance()->UpgradeList) {
        if (rows.size() <= 1) continue;
        const int level = config->GetUpgradeItemLevel(static_cast<int>(kind));
        // Level n lives at index n - 1, so the next level's row is at index n. At level 3 the
        // current row is rows[2] and the offer rows[3]; at level 10 of 10 the last row's Level is
        // below 11 and the kind is left out. A level under 1 must be refused, as level - 1 would
        // wrap to a huge index, and the size test covers lists whose Level values run ahead of
        // their row count.
        if (rows.back().Level < level + 1 || level < 1 || static_cast<size_t>(level) >= rows.size()) continue;
        const UpgradeData& now = rows[static_cast<size_t>(level - 1)];
        const UpgradeData& next = rows[static_cast<size_t>(level)];
        offers.push_back({kind, next.Level, next.Pricetype, next.Price, now.Value, next.Value,
                          wallet->CheckRes(next.Pricetype, next.Price)});
    }
    return offers;
}

// Affordability plays no part: an upgrade the wallet cannot pay for yet still counts as left.
bool PlayerHands::UpgradeLeft(int priceType) const {
    for (const UpgradeOffer& o : UpgradeOffers())
        if (o.priceType == priceType) return true;
    return false;
}

bool PlayerHands::SkillReady(int skillType) const {
    SkillManager* skills = SkillManager::instance();
    // EnableOf hands out a pointer to the skill's running flag, so a null means there is no such
    // skill and a true flag means it is already at work.
    const bool* running = skills->EnableOf(skillType);
    const UIMiniButton* button = UIManager::instance()->SkillButton(skillType);
    if (!running || *running || !button || !button->enable || button->IsCooling()) return false;
    const SkillData* price =
        DataManager::instance()->GetSkillInfo(static_cast<SkillDef>(skillType), *skills->LevelOf(skillType));
    if (!price) return false;
    // A video price is not held in the wallet. It can be met only when a video is loaded and none
    // is already in flight.
    if (price->Pricetype == ResManager::kVideo) return VideoReady() && !VideoPlaying();
    return ResManager::instance()->CheckRes(price->Pricetype, price->Price);
}

int PlayerHands::ClaimableAchievements() const { return UI_PopupAchieve::GetEnableCount(); }

int PlayerHands::GoldBonus() const { return GameManager::instance()->GetGoldBonus(); }

namespace {

ShopOffer OfferOf(const ShopData& d, int index, bool ready) {
    return {d.Idx, index, d.Pricetype, d.Price, static_cast<int>(d.ItemType), d.Amount, ready};
}

// Looks the row up by its record's Idx, not by its place in the list. Rows without a record are
// skipped, since there is nothing to compare.
UI_ItemShop* ShopRow(int id) {
    auto* popup = PopupComponent<UI_PopupShop>(UIManager::instance()->PopupShop);
    if (!popup || !popup->ScrollContents) return nullptr;
    for (auto& h : popup->ScrollContents->itemList)
        if (UI_ItemShop* row = h.get(); row && row->ShopInfo && row->ShopInfo->Idx == id) return row;
    return nullptr;
}

// Index 0 picks Ads1 and every other index Ads2. The result is null when that handle is empty.
Button_ShopAds* AdButton(int index) {
    UIManager* ui = UIManager::instance();
    return (index == 0 ? ui->Ads1 : ui->Ads2).get();
}

}  // namespace

std::vector<ShopOffer> PlayerHands::ShopOffers() const {
    std::vector<ShopOffer> offers;
    auto* popup = PopupComponent<UI_PopupShop>(UIManager::instance()->PopupShop);
    if (!popup || !popup->ScrollContents) return offers;
    // Counts only the rows that have a record, so it can differ from the position in itemList.
    // Purchases therefore go by id.
    int index = 0;
    for (auto& h : popup->ScrollContents->itemList)
        if (UI_ItemShop* row = h.get(); row && row->ShopInfo) {
            // The row's face may lag behind a cool-down that ran out while the shop was closed:
            // the saved time is what the row shows once opened.
            const bool ready = UI_ItemShop::RemainingCoolTime(*row->ShopInfo) == 0 &&
                               ResManager::instance()->CheckRes(row->ShopInfo->Pricetype, row->ShopInfo->Price);
            offers.push_back(OfferOf(*row->ShopInfo, index++, ready));
        }
    return offers;
}

std::vector<ShopOffer> PlayerHands::AdButtons() const {
    std::vector<ShopOffer> offers;
    // A hidden button is left out but the other keeps its own index: with only the second showing,
    // the list has one offer with index 1, which is what TapAdButton expects.
    for (int i = 0; i < 2; ++i)
        if (Button_ShopAds* b = AdButton(i); b && b->ShopInfo && b->gameObject()->activeInHierarchy())
            offers.push_back(OfferOf(*b->ShopInfo, i, b->enable && (!b->button || b->button->interactable)));
    return offers;
}

std::vector<EnemyLook> PlayerHands::EnemiesShown() const {
    std::vector<EnemyLook> looks;
    for (Enemy* e : EnemyManager::instance()->Enemies())
        looks.push_back({e->info.Prefab, e->info.Level, e->info.Boss == 1});
    return looks;
}

void PlayerHands::TapStart() {
    // The start control lives on the title overlay, which its first tap hides.
    UIManager* ui = UIManager::instance();
    if (ui->Logo && ui->Logo->activeSelf()) ui->GameStart();
}

bool PlayerHands::PlantSeed() {
    // Refuses before pressing when there is no seed or the field is full, for example 20 ninjas
    // with a limit of 20. The true below says that the button was pressed, not that a new ninja
    // was seen.
    if (Seeds() <= 0 || Ninjas() >= PopulationLimit()) return false;
    UIManager::instance()->OnCreateNinja();
    return true;
}

// Takes the first two hatched ninjas of the level in list order. The maximum level is not tested
// here; a drop that does not fuse is caught by the count at the end.
bool PlayerHands::FusePair(int level) {
    GameManager* gm = GameManager::instance();
    engine::GameObject* first = nullptr;
    engine::GameObject* second = nullptr;
    for (auto& h : gm->GetNinjaList()) {
        ::Ninja* n = HatchedNinja(h);
        if (!n || n->GetLevel() != level) continue;
        (first ? second : first) = h.get();
        if (second) break;
    }
    if (!first || !second) return false;
    // Fusing turns two ninjas into one, so a count that falls, say from 12 to 11, is the proof. It
    // has to be read before the drop.
    const int before = gm->GetNinjaCount();
    // Pick up the first, carry it onto the second and let go: the drop is the field's own.
    gm->SetSelectObject(first);
    // The target position is copied before the first ninja moves and is passed through the field's
    // boundary check. Selecting, moving and releasing must stay in this order, because the release
    // acts on what was selected and where it now stands.
    const engine::Vector3 there = second->transform()->position();
    first->transform()->SetPosition(RespawnArea::instance()->CheckNinjaBoundary(there));
    gm->TouchUp({});
    return gm->GetNinjaCount() < before;
}

bool PlayerHands::BuyUpgrade(UpgradeDef kind) {
    UI_ItemUpgrade* row = UpgradeRow(kind);
    if (!row) return false;
    const int before = GameConfig::instance()->GetUpgradeItemLevel(static_cast<int>(kind));
    // The row may not have been refreshed since its popup was last shown, so it is brought up to
    // date before the press.
    row->RefreshItem();
    row->OnUpgrade();
    // Only a higher saved level counts as a purchase, so a press the handler turns down gives
    // false.
    return GameConfig::instance()->GetUpgradeItemLevel(static_cast<int>(kind)) > before;
}

void PlayerHands::PressSkill(int skillType) {
    if (UIMiniButton* button = UIManager::instance()->SkillButton(skillType)) button->OnClick();
}

int PlayerHands::ClaimAchievements() {
    auto* popup = PopupComponent<UI_PopupAchieve>(UIManager::instance()->PopupAchieve);
    if (!popup || !popup->ScrollContents) return 0;
    int claimed = 0;
    for (auto& h : popup->ScrollContents->itemList) {
        UI_ItemAchieve* row = h.get();
        if (!row) continue;
        // The refresh must precede the two tests, which read the row's own state. Each row is
        // pressed at most once per call.
        row->RefreshItem();
        if (!row->IsAchieved() || row->completed) continue;
        row->OnReward();
        ++claimed;
    }
    return claimed;
}

// Does not check that the question is the open popup; QuestionOpen() tells the caller that.
void PlayerHands::AnswerQuestion(bool yes) {
    auto* question = PopupComponent<UI_PopupCheckShowAds>(UIManager::instance()->PopupCheckAds);
    if (!question) return;
    if (yes)
        question->OnOk();
    else
        question->OnClose();
}

void PlayerHands::WatchThiefVideo() {
    if (auto* thief = PopupComponent<UI_PopupThief>(UIManager::instance()->PopupThiefReward)) thief->OnReward();
}

void PlayerHands::GiveUpThief() {
    if (auto* thief = PopupComponent<UI_PopupThief>(UIManager::instance()->PopupThiefReward)) thief->OnGiveup();
}

// Expects the id of a ShopOffer, not its index, and gives false when no row carries it.
bool PlayerHands::BuyShopItem(int id) {
    UI_ItemShop* row = ShopRow(id);
    if (!row) return false;
    const int before = ResManager::instance()->Gold + ResManager::instance()->Diamond;
    row->RefreshItem();
    row->OnBuyItem();
    return ResManager::instance()->Gold + ResManager::instance()->Diamond != before;
}

void PlayerHands::TapAdButton(int index) {
    if (Button_ShopAds* b = AdButton(index)) b->OnBuyItem();
}

void PlayerHands::CloseNewNinja() {
    if (auto* popup = PopupComponent<UI_PopupNewNinja>(UIManager::instance()->PopupNewNinja)) popup->OnClose();
}

}  // namespace bot
