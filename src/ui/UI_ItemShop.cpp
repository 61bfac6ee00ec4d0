/*
 * Takes one shop row through its states: buyable, waiting for a payment answer, and cooling down.
 * SetInfo binds the row to its record, and RefreshItem then decides at a showing whether a
 * countdown has to resume. A purchase runs from OnBuyItem through ResManager::UseRes to the
 * callback, which grants the item, saves the payout time and starts the countdown. The saved time
 * is what decides the cool-down; coolTimesecond is just the running count behind the button text.
 * SetInfo must come first, since buying and refreshing do nothing while ShopInfo is null.
 */
#include "ui/UI_ItemShop.h"

#include <algorithm>
#include <string>

#include "battle/GameManager.h"
#include "data/WordCodes.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/core/WallClock.h"
#include "presentation/NumberFormat.h"
#include "presentation/SoundManager.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "ui/UIManager.h"
#include "ui/UI_ListRows.h"
#include "ui/UI_ScrollShop.h"

namespace {


void Show(const engine::Handle<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

}  // namespace

int UI_ItemShop::Now() { return static_cast<int>(engine::WallClock::SecondsSince2000()); }

// Works from the saved payout time, not from the count on the button, so it still holds after a
// restart. With CoolTime 300 and a saved time of 1000, a look at 1120 gives 180, and a look at
// 1500 gives -200, clamped to 0. This is not a pure read: a saved time ahead of the clock is
// rewritten in the store.
int UI_ItemShop::RemainingCoolTime(const ShopData& data) {
    if (data.CoolTime <= 0) return 0;
    const int saved = GameConfig::instance()->GetShopItemTime(data.Idx);
    if (saved < 0) {
        engine::Log::Warning("Shop item " + std::to_string(data.Idx) + ": saved time ShopItemTime_" +
                             std::to_string(data.Idx) + " = " + std::to_string(saved) +
                             " is negative; the item is treated as never bought");
        return 0;
    }
    // 0 stands for never bought.
    if (saved == 0) return 0;
    const int now = Now();
    if (saved > now) {
        // The clock went back: the cool-down runs from now, or every look until the clock caught
        // up with the saved time would find the whole cool-down still to go.
        engine::Log::Warning("Shop item " + std::to_string(data.Idx) + ": saved time " + std::to_string(saved) +
                             " lies in the future (the clock went back?); it is replaced by now, " +
                             std::to_string(now) + ", and the cool-down of " + std::to_string(data.CoolTime) +
                             " s runs from it");
        GameConfig::instance()->SaveShopItemTime(data.Idx, now);
        return data.CoolTime;
    }
    // Summed in 64 bits, because a late saved time plus a long cool-down could exceed an int.
    const int64_t remaining = int64_t{saved} + data.CoolTime - now;
    return static_cast<int>(std::clamp<int64_t>(remaining, 0, data.CoolTime));
}

// Checks both sides of the trade, what is paid and what is granted. When both types are unknown,
// the log names just the price type.
bool UI_ItemShop::IsSellable(const ShopData& data, const char* who) {
    const bool price = data.Pricetype == ResManager::kDiamond || data.Pricetype == ResManager::kGold ||
                       data.Pricetype == ResManager::kVideo;
    const auto item = static_cast<int>(data.ItemType);
    const bool grant = item == ResManager::kDiamond || item == ResManager::kGold || item == ResManager::kVideo;
    if (!price || !grant)
        engine::Log::Error(std::string(who) + ": Table_Shop.csv item " + std::to_string(data.Idx) + " has " +
                           (!price ? "price type " + std::to_string(data.Pricetype)
                                   : "item type " + std::to_string(item)) +
                           " (known: 1 diamonds, 2 gold, 11 video); it cannot be bought until the table is fixed");
    return price && grant;
}

// Does not look at the cool-down; RefreshItem does that. pricetype has to be set before SetItem,
// which picks the face from it.
void UI_ItemShop::SetInfo(UI_ScrollShop* scroll, const ShopData* data) {
    parent = scroll;
    ShopInfo = data;
    if (!data) return;
    if (desc) desc->text = ui_list::InLanguage(data->Name);
    if (itemIcon) {
        const auto granted = static_cast<int>(data->ItemType);
        itemIcon->sprite = engine::Sprite::Load(granted == ResManager::kDiamond ? "art/ui/icon_diamond.svg"
                                                : granted == ResManager::kGold  ? "art/ui/icon_gold.svg"
                                                                                : "art/ui/icon_cheer.svg");
    }
    sellable = IsSellable(*data, "UI_ItemShop");
    enable = sellable;
    pricetype = data->Pricetype;
    if (buyButton) buyButton->interactable = enable;
    SetItem();
}

void UI_ItemShop::SetItem() {
    if (!ShopInfo) return;
    // Each face sets all three icons, so nothing of an earlier face stays visible.
    auto face = [this](bool dia, bool gold, bool video, std::string label, std::string cost) {
        Show(itemCostdia, dia);
        Show(itemCostgold, gold);
        Show(itemCost_Add, video);
        if (cooltime) cooltime->text = std::move(label);
        if (itemCost) itemCost->text = std::move(cost);
    };
    const std::string buy = ui_list::WordText(WordCode::ButtonBuy, "Buy");
    switch (pricetype) {
        case ResManager::kDiamond: face(true, false, false, buy, NumberFormat::Format(ShopInfo->Price)); break;
        case ResManager::kGold: face(false, true, false, buy, NumberFormat::Format(ShopInfo->Price)); break;
        case ResManager::kVideo: face(false, false, true, "", ""); break;
        default: break;
    }
}

void UI_ItemShop::RefreshItem() {
    if (!ShopInfo) return;
    if (desc) desc->text = ui_list::InLanguage(ShopInfo->Name);
    if (!sellable) return;
    const int remaining = RemainingCoolTime(*ShopInfo);
    if (remaining > 0) {
        // Hiding the row ended its routine, so a showing starts the count again from the saved
        // time.
        StartCoolTime(remaining);
    } else if (!enable) {
        // Its countdown ended with the last showing and the cool-down ran out since.
        SetItem();
        enable = true;
        if (buyButton) buyButton->interactable = true;
    }
}

void UI_ItemShop::Relabel() {
    if (!ShopInfo) return;
    if (desc) desc->text = ui_list::InLanguage(ShopInfo->Name);
    // During a cool-down SetItem would write the buy label over the seconds on the button.
    if (sellable && RemainingCoolTime(*ShopInfo) == 0) SetItem();
}

void UI_ItemShop::OnBuyItem() {
    if (!enable || !ShopInfo || !ui_list::RowMayAct(this)) return;
    ui_list::ClearSelected();
    // Until the answer comes, a second tap (or a tap during the video) buys nothing more.
    enable = false;
    const ShopData* data = ShopInfo;
    // The answer may come after the row is gone, so the callback holds a handle and checks it. The
    // record belongs to the catalogue, not to the row.
    engine::Handle<UI_ItemShop> self(this);
    ResManager::instance()->UseRes(data->Pricetype, data->Price, [self, data](int r) {
        UI_ItemShop* row = self.get();
        if (r != 1) {
            // A failed payment unlocks the row, unless a countdown holds it.
            if (row && !row->coolTimeRoutine) row->enable = true;
            UIManager::instance()->ShowAlert(WordCode::PaymentFailed);
            return;
        }
        // What was paid for is granted even when the row or its list no longer exists.
        if (row && row->parent)
            row->parent->OnBuyItem(*data);
        else
            UI_ScrollShop::GrantItem(*data);
        if (data->CoolTime > 0) {
            // Saved whether or not the row still exists, so the next showing finds the cool-down.
            GameConfig::instance()->SaveShopItemTime(data->Idx, Now());
            if (row) row->StartCoolTime(data->CoolTime);
        } else if (row) {
            row->enable = true;
        }
        UIManager::instance()->ShowAlert(WordCode::Done);
        SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::newarrive);
    }, {"shop price", {}});
}

void UI_ItemShop::StartCoolTime(int coolTime) {
    // Two routines would both take time off coolTimesecond, and the count would run at double
    // speed.
    if (coolTimeRoutine) StopRoutine(coolTimeRoutine);
    coolTimesecond = static_cast<float>(coolTime);
    enable = false;
    if (buyButton) buyButton->interactable = false;
    if (cooltime) cooltime->text = std::to_string(coolTime);
    // The video icon gives way to the count; a diamond or gold price stays visible.
    if (pricetype == ResManager::kVideo) Show(itemCost_Add, false);
    // A row under a hidden shop cannot run a routine: the next showing restarts it.
    if (gameObject()->activeInHierarchy()) coolTimeRoutine = StartRoutine(CoolTimeRoutine());
}

engine::Routine UI_ItemShop::CoolTimeRoutine() {
    // The field goes in by reference, so a value written by OnApplicationPause takes effect at the
    // next step.
    return ui_list::CoolDown(
        coolTimesecond,
        [this](int left) {
            if (cooltime) cooltime->text = std::to_string(left);
        },
        [this] {
            SetItem();
            enable = true;
            if (buyButton) buyButton->interactable = true;
        });
}

void UI_ItemShop::OnApplicationPause(bool paused) {
    if (paused || !ShopInfo || ShopInfo->CoolTime <= 0 || !gameObject()->activeInHierarchy()) return;
    // Corrects the field alone and leaves the button to the routine. If the cool-down ran out in
    // the background this is 0, and the next step ends the countdown.
    coolTimesecond = static_cast<float>(RemainingCoolTime(*ShopInfo));
}
