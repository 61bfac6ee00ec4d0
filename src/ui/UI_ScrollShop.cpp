/*
 * Builds the shop rows from the table and credits what a row sells. SetItem gives each row a
 * pointer to its table record, and a purchase comes back through OnBuyItem as that record's data.
 * GrantItem then pays the amount into the wallet.
 */
#include "ui/UI_ScrollShop.h"

#include <string>

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "save/ResManager.h"
#include "ui/UI_ItemShop.h"

void UI_ScrollShop::SetItem() {
    if (!itemList.empty()) return;
    if (!Item) {
        engine::Log::Error("UI_ScrollShop: no row template; the shop stays empty");
        return;
    }
    for (const auto& [idx, data] : DataManager::instance()->ShopList) {
        // Records with Show 0 are left out, and since slots count built rows, they leave no gap.
        if (data.Show == 0) continue;
        engine::GameObject* row = engine::Instantiate(Item, gameObject()->transform());
        row->SetName("Item_" + std::to_string(idx));
        row->transform()->SetLocalScale({1, 1, 1});
        engine::Vector3 local = row->transform()->localPosition();
        local.z = 0;
        row->transform()->SetLocalPosition(local);
        ui_list::PlaceCell(row, static_cast<int>(itemList.size()), grid);
        auto* item = row->GetComponent<UI_ItemShop>();
        if (!item) {
            engine::Log::Error("UI_ScrollShop: the row template has no UI_ItemShop");
            // One template serves all rows, so building stops at the first failure.
            engine::GameObject::Destroy(row);
            return;
        }
        item->SetInfo(this, &data);
        itemList.emplace_back(item);
    }
    ui_list::FitList(gameObject(), static_cast<int>(itemList.size()), grid);
}

void UI_ScrollShop::RefreshItem() {
    for (const auto& item : itemList)
        if (item) item->RefreshItem();
}

void UI_ScrollShop::OnBuyItem(const ShopData& data) { GrantItem(data); }

void UI_ScrollShop::GrantItem(const ShopData& data) {
    const int type = static_cast<int>(data.ItemType);
    // Only diamonds and gold are credited here. For an item with a cool-down the label joins index
    // and current time, so index 3 at time 1000 gives "3:1000" and repeat purchases at different
    // times differ.
    if (type == ResManager::kDiamond || type == ResManager::kGold) ResManager::instance()->AddRes(type, data.Amount, {"shop purchase", data.CoolTime > 0 ? std::to_string(data.Idx) + ":" + std::to_string(UI_ItemShop::Now()) : std::string()});
}
