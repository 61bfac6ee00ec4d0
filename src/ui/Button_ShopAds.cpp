/*
 * Takes one ad button from tap to reward to cool-down. SetInit binds the shop record, a tap goes
 * through OnBuyItem to BuyItem, and a successful payment grants the item and starts the countdown,
 * whose end makes the button ready again. They share `enable` as their gate: BuyItem clears it
 * while the payment is pending, and StartCoolTime while the countdown runs. Until SetInit has
 * found a sellable record, a tap does nothing.
 */
#include "ui/Button_ShopAds.h"

#include <string>

#include "battle/GameManager.h"
#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "presentation/NumberFormat.h"
#include "presentation/SoundManager.h"
#include "save/GameConfig.h"
#include "save/ResManager.h"
#include "ui/UIManager.h"
#include "ui/UI_ItemShop.h"
#include "ui/UI_ListRows.h"
#include "ui/UI_ScrollShop.h"

namespace {


std::string Seconds(int s) { return std::to_string(s) + "s"; }

}  // namespace

void Button_ShopAds::Awake() {
    if (cooltime) cooltime->text = "";
}

void Button_ShopAds::SetInit() {
    initialised = true;
    const ShopData* data = DataManager::instance()->ShopList.Find(ShopItemCode);
    if (!data) {
        // Logged once: the HUD sets its buttons up again after every cloud load.
        if (!missingLogged) {
            missingLogged = true;
            engine::Log::Error("Button_ShopAds " + gameObject()->name() + ": Table_Shop.csv has no item " +
                               std::to_string(ShopItemCode) + "; the button does nothing (set its ShopItemCode)");
        }
        // With no record, OnBuyItem and BuyItem return at once.
        ShopInfo = nullptr;
        return;
    }
    if (!UI_ItemShop::IsSellable(*data, "Button_ShopAds")) {
        ShopInfo = nullptr;
        return;
    }
    // One countdown per button: a running one would otherwise go on beside the new one.
    if (coolTimeRoutine) StopRoutine(coolTimeRoutine);
    ShopInfo = data;
    coolTimesecond = 0;
    if (cooltime) cooltime->text = "";
    if (RewardAmount) RewardAmount->text = NumberFormat::Format(data->Amount);
    // The button is set to ready first and StartCoolTime takes that back when time is left, so a
    // record without a cool-down needs no branch of its own.
    enable = true;
    if (button) button->interactable = true;
    if (data->CoolTime > 0) {
        const int remaining = UI_ItemShop::RemainingCoolTime(*data);
        if (remaining > 0) StartCoolTime(remaining);
    }
}

void Button_ShopAds::OnBuyItem() {
    if (!enable || !ShopInfo) return;
    if (ShopInfo->Pricetype != ResManager::kVideo) {
        BuyItem();
        return;
    }
    // The answer may come after this button is gone, so the callback holds a handle and looks it
    // up again.
    engine::Handle<Button_ShopAds> self(this);
    UIManager::instance()->OpenCheckShowAds(LocaCode, [self](int answer) {
        if (answer != 1) return;
        if (Button_ShopAds* b = self.get()) b->BuyItem();
    });
}

void Button_ShopAds::BuyItem() {
    // Checked again, since the state can have changed while the question was open.
    if (!enable || !ShopInfo) return;
    // The video takes a while: a second tap meanwhile must not ask for another.
    enable = false;
    const ShopData* data = ShopInfo;
    engine::Handle<Button_ShopAds> self(this);
    ResManager::instance()->UseRes(data->Pricetype, data->Price, [self, data](int r) {
        Button_ShopAds* b = self.get();
        if (r != 1) {
            // A failed payment makes the button ready again, unless a cool-down routine holds it;
            // that routine sets `enable` itself when it ends.
            if (b && !b->coolTimeRoutine) b->enable = true;
            return;
        }
        // The grant and the saved time work from `data`, not from the button, so a paid item still
        // arrives when the button no longer exists.
        UI_ScrollShop::GrantItem(*data);
        if (data->CoolTime > 0) {
            GameConfig::instance()->SaveShopItemTime(data->Idx, UI_ItemShop::Now());
            if (b) b->StartCoolTime(data->CoolTime);
        } else if (b) {
            b->enable = true;
        }
        UIManager::instance()->ShowAdsRewardUI(static_cast<int>(data->ItemType), data->Amount);
        SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::newarrive);
    }, {"shop price", {}});
}

void Button_ShopAds::StartCoolTime(int coolTime) {
    if (coolTimeRoutine) StopRoutine(coolTimeRoutine);
    coolTimesecond = static_cast<float>(coolTime);
    enable = false;
    if (cooltime) cooltime->text = Seconds(coolTime);
    if (button) button->interactable = false;
    if (gameObject()->activeInHierarchy()) coolTimeRoutine = StartRoutine(CoolTimeRoutine());
}

engine::Routine Button_ShopAds::CoolTimeRoutine() {
    return ui_list::CoolDown(
        coolTimesecond,
        [this](int left) {
            if (cooltime) cooltime->text = Seconds(left);
        },
        [this] {
            if (cooltime) cooltime->text = "";
            if (button) button->interactable = true;
            enable = true;
        });
}

void Button_ShopAds::OnApplicationPause(bool paused) {
    if (paused || !ShopInfo || ShopInfo->CoolTime <= 0) return;
    // Only the seconds are corrected here; the label and the return to ready are left to the
    // routine.
    coolTimesecond = static_cast<float>(UI_ItemShop::RemainingCoolTime(*ShopInfo));
}
