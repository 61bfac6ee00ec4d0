// One row of the shop: the item's name, its price face (diamonds, gold or a video) and its buy
// button, which stays disabled while the item's cool-down runs. The cool-down lives in the save
// store as the wall-clock time of the last payout, so it survives closing, background and restart.
#pragma once

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/widgets/UIButton.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UIText.h"

class UI_ScrollShop;

class UI_ItemShop : public engine::Component {
public:
    engine::Handle<engine::Text> desc;                 // name
    engine::Handle<engine::Text> cooltime;             // on the buy button: "Buy", empty or seconds left
    engine::Handle<engine::GameObject> itemCost_Add;   // video icon
    engine::Handle<engine::GameObject> itemCostgold;   // price icons
    engine::Handle<engine::GameObject> itemCostdia;
    engine::Handle<engine::Text> itemCost;             // price
    engine::Handle<engine::Button> buyButton;          // greyed out while not buyable
    engine::Handle<engine::Image> itemIcon;            // what the item grants
    engine::Handle<UI_ScrollShop> parent;
    const ShopData* ShopInfo = nullptr;  // owned by the catalogue
    bool enable = true;                  // buying is allowed
    int pricetype = 0;
    float coolTimesecond = 0;            // seconds left of the running countdown

    // Stores the list and the record, names the row and shows its price face.
    void SetInfo(UI_ScrollShop* scroll, const ShopData* data);
    // The button face of the price type; any other price type leaves the row as it is.
    void SetItem();
    // Each showing of the shop: the name again, and the countdown of a cool-down still running
    // (a cool-down that ran out while the shop was hidden gives the buyable face back).
    void RefreshItem();
    // The name and the price face in the language now saved; a running cool-down keeps its count.
    void Relabel();
    // The buy button: pays (or plays the video), then grants and starts the cool-down.
    void OnBuyItem();
    // Counts `coolTime` seconds down on the button; the row is not buyable meanwhile.
    void StartCoolTime(int coolTime);
    // Back from the background: a running countdown jumps to the wall-clock value.
    void OnApplicationPause(bool paused) override;

    // Seconds left of the item's cool-down now, in [0, CoolTime]; 0 for items without one. A saved
    // time below 0 is logged and read as never bought; one in the future (the clock went back) is
    // logged and saved as now, so the cool-down runs from now.
    static int RemainingCoolTime(const ShopData& data);
    // Whole seconds since 2000-01-01 UTC, the saved-time format.
    static int Now();
    // The record can be sold: a known price type and a known item type (logged otherwise).
    static bool IsSellable(const ShopData& data, const char* who);

private:
    engine::Routine CoolTimeRoutine();
    engine::RoutineHandle coolTimeRoutine;
    bool sellable = false;
};
