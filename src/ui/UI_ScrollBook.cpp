/*
 * Fills one scrolling area with two sets of book entries and switches between them. SetItem
 * creates both sets up front, and the tab methods then only toggle which set is active and resize
 * the area to it. The sets share the same grid cells, so just one of them should be active at a
 * time.
 */
#include "ui/UI_ScrollBook.h"

#include <string>

#include "data/DataManager.h"
#include "engine/core/Log.h"
#include "ui/UI_ItemBook.h"

namespace {

// Returns null, with the clone already destroyed, when the template lacks the entry component; the
// caller then stops building.
UI_ItemBook* CloneEntry(const engine::Template* item, engine::Transform* list, int idx) {
    engine::GameObject* entry = engine::Instantiate(item, list);
    entry->SetName("Item_" + std::to_string(idx));
    entry->transform()->SetLocalScale({1, 1, 1});
    engine::Vector3 local = entry->transform()->localPosition();
    local.z = 0;
    entry->transform()->SetLocalPosition(local);
    auto* book = entry->GetComponent<UI_ItemBook>();
    if (!book) {
        engine::Log::Error("UI_ScrollBook: the entry template has no UI_ItemBook");
        engine::GameObject::Destroy(entry);
    }
    return book;
}

}  // namespace

void UI_ScrollBook::SetItem() {
    if (!itemListNinja.empty()) return;
    if (!Item) {
        engine::Log::Error("UI_ScrollBook: no entry template; the book stays empty");
        return;
    }
    const DataManager* dm = DataManager::instance();
    int idx = 0;
    // Bound by reference, so the address passed on is that of the table's own record and not of a
    // loop copy.
    for (const auto& [lv, data] : dm->NinjaList) {
        UI_ItemBook* entry = CloneEntry(Item, gameObject()->transform(), idx);
        if (!entry) return;
        ui_list::PlaceCell(entry->gameObject(), idx, grid);
        entry->SetInfoNinja(this, UI_ItemBook::kNinja, idx, &data);
        itemListNinja.emplace_back(entry);
        ++idx;
    }
    // Numbering restarts so that enemy entries occupy the same cells from the top as the ninja
    // entries.
    idx = 0;
    for (const auto& [lv, data] : dm->EnemyList) {
        UI_ItemBook* entry = CloneEntry(Item, gameObject()->transform(), idx);
        if (!entry) return;
        ui_list::PlaceCell(entry->gameObject(), idx, grid);
        entry->SetInfoEnemy(this, UI_ItemBook::kEnemy, idx, &data);
        // Enemy entries start hidden, which makes the ninja list the first one seen.
        entry->gameObject()->SetActive(false);
        itemListEnemy.emplace_back(entry);
        ++idx;
    }
    // Sized for the visible ninja list only; hidden entries do not count.
    ui_list::FitList(gameObject(), static_cast<int>(itemListNinja.size()), grid);
}

void UI_ScrollBook::RefreshItem() {
    for (const auto& e : itemListEnemy)
        if (e) e->Refresh();
    for (const auto& e : itemListNinja)
        if (e) e->Refresh();
}

void UI_ScrollBook::OnTabNinja() {
    for (const auto& e : itemListEnemy)
        if (e) {
            e->gameObject()->SetActive(false);
            e->Refresh();
        }
    for (const auto& e : itemListNinja)
        if (e) {
            e->gameObject()->SetActive(true);
            e->Refresh();
        }
    // The two lists can differ in length, so each switch fits the scroll area again.
    ui_list::FitList(gameObject(), static_cast<int>(itemListNinja.size()), grid);
}

void UI_ScrollBook::OnTabEnemy() {
    for (const auto& e : itemListEnemy)
        if (e) e->gameObject()->SetActive(true);
    for (const auto& e : itemListNinja)
        if (e) e->gameObject()->SetActive(false);
    ui_list::FitList(gameObject(), static_cast<int>(itemListEnemy.size()), grid);
}
