/*
 * Lists the upgrade kinds, sells their next level and puts a bought level into effect. The saved
 * level is the shared state: rows, prices and the affordable count are derived from it and the
 * wallet each time. A purchase runs from the row to the wallet, and on success to the list, which
 * saves the level, applies it by kind, lets the row redraw and asks the UI manager for a refresh.
 * The popup builds the list in Init, and its rows get their contents only when a refresh reaches
 * them.
 */
#include "ui/UI_PopupUpgrade.h"

#include <algorithm>
#include <cctype>

#include "battle/GameManager.h"
#include "data/CSVReader.h"
#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "engine/widgets/EventSystem.h"
#include "engine/core/Log.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UIButton.h"
#include "presentation/NumberFormat.h"
#include "presentation/SoundManager.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "skills/SkillManager.h"
#include "ui/UIManager.h"
#include "ui/UI_ListRows.h"

namespace {

void Show(const engine::Handle<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

void SetLabel(const engine::Handle<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

int SavedLevel(UpgradeDef kind) { return GameConfig::instance()->GetUpgradeItemLevel(static_cast<int>(kind)); }

// Goes by the Level written in the last row, not by the row count. If that is 10, saved level 9
// still has a next level (10 < 10 is false) and saved level 10 does not (10 < 11). The rows must
// not be empty, because back() is read.
bool AtMaximum(const std::vector<UpgradeData>& rows, int level) { return rows.back().Level < level + 1; }

// The next row of a kind at saved level L, or none at the maximum (or past the rows).
const UpgradeData* NextRow(const std::vector<UpgradeData>& rows, int level) {
    // The empty test has to come first, since AtMaximum reads the last row.
    if (rows.empty() || AtMaximum(rows, level)) return nullptr;
    // Needed when the Levels run ahead of the row count: with 3 rows ending at Level 5, saved
    // level 3 is not the maximum, yet index 3 does not exist.
    if (level < 0 || static_cast<size_t>(level) >= rows.size()) return nullptr;
    return &rows[static_cast<size_t>(level)];
}

}  // namespace

// ---- UI_ItemUpgrade ----

void UI_ItemUpgrade::SetInfo(UI_ScrollUpgrade* scroll, UpgradeDef type) {
    // Only remembers the list and the kind; the labels are filled by RefreshItem.
    parent = scroll;
    itemType = type;
}

// Looks the rows up afresh and keeps pointers into the table, which OnUpgrade later reads. The buy
// button ends up reflecting both the existence of a next level and the wallet's ability to pay.
void UI_ItemUpgrade::RefreshItem() {
    const std::vector<UpgradeData>* rows = DataManager::instance()->UpgradeList.Find(itemType);
    if (!rows || rows->empty()) {
        engine::Log::Error("Upgrade row " + std::to_string(static_cast<int>(itemType)) +
                           ": Table_Upgrade.csv has no rows of this kind; the row stays empty");
        // Clearing the flag and both pointers makes OnUpgrade return at once for this row.
        enable = false;
        UpgradeInfoCurrent = UpgradeInfoNext = nullptr;
        return;
    }
    const int level = SavedLevel(itemType);
    const bool maxed = AtMaximum(*rows, level);
    // Saved levels 0 and 1 both give index 0, level 4 gives index 3, and a level beyond the rows
    // gives the last one. Raising the level to 1 before subtracting prevents a negative number
    // from turning into a huge size_t.
    const size_t currentAt = std::clamp<size_t>(static_cast<size_t>(std::max(level, 1) - 1), 0, rows->size() - 1);
    UpgradeInfoCurrent = maxed ? &rows->back() : &(*rows)[currentAt];
    UpgradeInfoNext = maxed ? nullptr : NextRow(*rows, level);
    const UpgradeData& current = *UpgradeInfoCurrent;

    const int language = GameManager::instance()->GetLaunguageType();
    SetLabel(itemName, current.Name[static_cast<size_t>(language == 1 ? 1 : 0)]);
    SetLabel(abilityCurrent, CSVReader::FormatFloat(current.Value));
    SetLabel(abilityUnitCurrent, current.Unit);
    if (Icon && parent) Icon->sprite = engine::Sprite::Load(parent->IconPath(current.Sprite));

    auto* buy = Button ? Button->GetComponent<engine::Button>() : nullptr;
    // Reached at the maximum and also when the saved level lies outside the rows, so it tests the
    // pointer rather than maxed.
    if (!UpgradeInfoNext) {
        enable = false;
        const LanguageInfo* word = DataManager::instance()->GetLanguageWord(WordCode::MaxLevel, language);
        // The built-in Korean text stands in when the word table lacks this entry.
        SetLabel(itemLevel, word ? word->Text : "최대 레벨");
        SetLabel(itemCost, "");
        SetLabel(abilityNext, "");
        SetLabel(abilityUnitNext, "");
        Show(itemCostgold, false);
        Show(itemCostdia, false);
        if (buy) buy->interactable = false;
        return;
    }
    const UpgradeData& next = *UpgradeInfoNext;
    enable = true;
    SetLabel(abilityNext, CSVReader::FormatFloat(next.Value));
    SetLabel(abilityUnitNext, next.Unit);
    // The level shown is the one on sale, not the one owned.
    SetLabel(itemLevel, std::to_string(next.Level));
    SetLabel(itemCost, NumberFormat::Format(next.Price));
    if (next.Pricetype == ResManager::kDiamond) {
        Show(itemCostdia, true);
        Show(itemCostgold, false);
    } else if (next.Pricetype == ResManager::kGold) {
        Show(itemCostdia, false);
        Show(itemCostgold, true);
    }
    // An unaffordable level only greys the button; enable stays true because a next level still
    // exists.
    if (buy) buy->interactable = ResManager::instance()->CheckRes(next.Pricetype, next.Price);
}

void UI_ItemUpgrade::OnUpgrade() {
    if (!enable || !UpgradeInfoNext || !ui_list::RowMayAct(this)) return;
    // A copy, because a refresh may repoint UpgradeInfoNext before the wallet answers; what was
    // paid for must be what is applied.
    const UpgradeData next = *UpgradeInfoNext;
    // The wallet never answers a price it cannot take: say so rather than wait for nothing.
    if (next.Pricetype != ResManager::kDiamond && next.Pricetype != ResManager::kGold) {
        engine::Log::Error("Upgrade kind " + std::to_string(static_cast<int>(next.Type)) + " level " +
                           std::to_string(next.Level) + ": price type " + std::to_string(next.Pricetype) +
                           " in Table_Upgrade.csv is neither 1 (diamonds) nor 2 (gold); nothing is charged");
        return;
    }
    SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::newarrive);
    // The callback holds a handle instead of this, so a row destroyed before the answer reads as
    // null.
    engine::Handle<UI_ItemUpgrade> self(this);
    // Result 1 means paid; any other result changes no level and shows the failure alert. The
    // second label names the purchase as kind and level, for example "3:5" for kind 3, level 5.
    ResManager::instance()->UseRes(next.Pricetype, next.Price, [self, next](int result) {
        UI_ItemUpgrade* row = self.get();
        if (result == 1) {
            if (row && row->parent)
                row->parent->OnUpgrade(next, [self] {
                    if (UI_ItemUpgrade* r = self.get()) r->RefreshItem();
                });
            UIManager::instance()->ShowAlert(WordCode::UpgradeDone);
        } else {
            UIManager::instance()->ShowAlert(WordCode::PaymentFailed);
        }
    }, {"upgrade purchase", std::to_string(static_cast<int>(next.Type)) + ":" + std::to_string(next.Level)});
    // The buy button must not stay highlighted.
    if (engine::EventSystem* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
}

// ---- UI_ScrollUpgrade ----

void UI_ScrollUpgrade::SetItem() {
    // The filled list marks the work as done, so repeated calls do not duplicate rows.
    if (!itemList.empty()) return;
    if (!Item) {
        engine::Log::Error("UI_ScrollUpgrade: no row template; the upgrade list stays empty");
        return;
    }
    for (const auto& [kind, rows] : DataManager::instance()->UpgradeList) {
        if (rows.size() <= 1) continue;  // one level: nothing to buy
        engine::GameObject* clone = engine::Instantiate(Item, transform());
        clone->SetName("Item_" + std::to_string(static_cast<int>(rows.front().Type)));
        clone->transform()->SetLocalScale({1, 1, 1});
        engine::Vector3 p = clone->transform()->localPosition();
        p.z = 0;
        clone->transform()->SetLocalPosition(p);
        auto* row = clone->GetComponent<UI_ItemUpgrade>();
        if (!row) {
            engine::Log::Error("UI_ScrollUpgrade: the row template has no UI_ItemUpgrade");
            // The faulty clone is not in itemList, so it takes up no slot and the next row uses
            // its position.
            engine::GameObject::Destroy(clone);
            continue;
        }
        row->SetInfo(this, rows.front().Type);
        // Must run before the row is added, as the current count is the slot: with a height of 190
        // the rows sit at 0, -190, -380.
        if (auto* rt = clone->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({rt->anchoredPosition().x, -RowHeight * static_cast<float>(itemList.size())});
        itemList.emplace_back(row);
    }
    // The list grows to the rows really built: 4 rows of 190 give 760.
    if (auto* rt = GetComponent<engine::RectTransform>())
        rt->SetSizeDelta({rt->sizeDelta().x, RowHeight * static_cast<float>(itemList.size())});
}

// Reads tables and saved levels directly, so it works without a built list. It skips one-level
// kinds as SetItem does, keeping the count in line with the rows.
int UI_ScrollUpgrade::CountEnable() {
    int count = 0;
    ResManager* wallet = ResManager::instance();
    for (const auto& [kind, rows] : DataManager::instance()->UpgradeList) {
        if (rows.size() <= 1) continue;
        const UpgradeData* next = NextRow(rows, SavedLevel(kind));
        // Each kind is weighed against the whole wallet: with 100 gold, two upgrades at 80 count
        // as 2 although only one can be bought.
        if (next && wallet->CheckRes(next->Pricetype, next->Price)) ++count;
    }
    return count;
}

void UI_ScrollUpgrade::CheckEnableCount() { EnableCount = CountEnable(); }

void UI_ScrollUpgrade::RefreshItem() {
    for (auto& row : itemList)
        if (UI_ItemUpgrade* r = row.get()) r->RefreshItem();
}

std::string UI_ScrollUpgrade::IconPath(const std::string& tableSprite) const {
    // A name without a slash is used whole.
    const size_t slash = tableSprite.find_last_of('/');
    std::string base = slash == std::string::npos ? tableSprite : tableSprite.substr(slash + 1);
    // The unsigned char parameter matters, since tolower is undefined for negative char values.
    std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return std::tolower(c); });
    return IconFolder + base + ".svg";
}

void UI_ScrollUpgrade::OnUpgrade(const UpgradeData& data, std::function<void()> callback) {
    // Saving comes first because the callback redraws the row from the saved level; otherwise it
    // would offer the level just bought again.
    GameConfig::instance()->SaveUpgradeLevel(static_cast<int>(data.Type), data.Level);
    GameManager* gm = GameManager::instance();
    SkillManager* skills = SkillManager::instance();
    const int level = data.Level;
    // Skill kinds are translated to their SkillDef number, as the skill manager does not take an
    // UpgradeDef.
    switch (data.Type) {
        case UpgradeDef::NinjaSeedUpgrade: gm->SetSeedLv(level); break;
        case UpgradeDef::NinjaSeedMaxUpgrade: gm->SetSeedMaxAmount(level); break;
        case UpgradeDef::NinjaPopulationMaxUpgrade: gm->SetNinjaMaxCount(level); break;
        case UpgradeDef::NinjaFocusUpgrade: skills->UpgradeSkill(static_cast<int>(SkillDef::Focus), level); break;
        case UpgradeDef::NinjaRageUpgrade: skills->UpgradeSkill(static_cast<int>(SkillDef::Rage), level); break;
        case UpgradeDef::NinjaAccUpgrade: skills->UpgradeSkill(static_cast<int>(SkillDef::Acc), level); break;
        case UpgradeDef::NinjaCriticalUpgrade: gm->SetNinjaCritical(level); break;
        case UpgradeDef::NinjaAttackSpeedUpgrade: gm->SetNinjaAttackSpeed(level); break;
        case UpgradeDef::GoldRewardUpgrade: gm->SetGoldReward(level); break;
        case UpgradeDef::DiamondGetUpgrade: gm->SetDiamondGet(level); break;
        case UpgradeDef::SeedBoostUpgrade:
            gm->SetSeedBoostLv(level);
            // The button's duration and the next use follow the purchase at once.
            skills->UpgradeSkill(static_cast<int>(SkillDef::SeedBoost), level);
            break;
        case UpgradeDef::NinjaAttackUp: gm->SetNinjaAttackUp(level); break;
        case UpgradeDef::AddBossTime: gm->SetBossTimeLevel(level); break;
    }
    if (callback) callback();
    // The payment changed the wallet, so other rows and the affordable count may be out of date
    // too.
    UIManager::instance()->SetUpgradeEnableRefresh();
}

// ---- UI_PopupUpgrade ----

void UI_PopupUpgrade::Init() {
    if (!ScrollContents) return;
    ScrollContents->SetItem();
    ScrollContents->CheckEnableCount();
}

// Publishes the stored count without recounting, so Init or RefreshEnableCount must have run for
// it to be current; without a list it publishes 0.
void UI_PopupUpgrade::ShowToolTip() {
    UIManager::instance()->SetUpgradeEnableCount(ScrollContents ? ScrollContents->EnableCount : 0);
}

void UI_PopupUpgrade::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}

void UI_PopupUpgrade::Open() {
    if (ScrollContents) ScrollContents->RefreshItem();
}

// With no list attached, the static count still keeps the published number correct.
void UI_PopupUpgrade::RefreshEnableCount() {
    if (!ScrollContents) {
        UIManager::instance()->SetUpgradeEnableCount(UI_ScrollUpgrade::CountEnable());
        return;
    }
    ScrollContents->CheckEnableCount();
    UIManager::instance()->SetUpgradeEnableCount(ScrollContents->EnableCount);
    ScrollContents->RefreshItem();
}
