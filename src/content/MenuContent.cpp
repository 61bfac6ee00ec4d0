/*
 * Fills the achievement, shop and book popups with their scrolling lists, and places the two ad
 * buttons. For each popup a row builder is registered with Resources under a path, a masked scroll
 * view is made in the panel, and a list component on its content receives the loaded template and
 * the grid. The popup keeps that list in ScrollContents. Clicks run through engine::Handle, looked
 * up at the moment of the press. The shop part also reads and writes UIManager fields, so
 * ui->PopupShop has to be set before it runs if the HUD has no ad strip.
 */
#include "content/MenuContent.h"

#include <functional>
#include <string>

#include "content/SceneValues.h"
#include "content/UiKit.h"
#include "data/WordCodes.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/UIScrollRect.h"
#include "ui/Button_ShopAds.h"
#include "ui/UIManager.h"
#include "ui/UI_ItemAchieve.h"
#include "ui/UI_ItemBook.h"
#include "ui/UI_ItemShop.h"
#include "ui/UI_PopupAchieve.h"
#include "ui/UI_PopupBook.h"
#include "ui/UI_PopupShop.h"
#include "ui/UI_ScrollAchieve.h"
#include "ui/UI_ScrollBook.h"
#include "ui/UI_ScrollShop.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using namespace ui;

// Width of both the viewport and its content. Cells have to stay within it, because the mask cuts
// off what sticks out: a 900 wide row leaves 20 to spare.
constexpr float kListWidth = 920;
constexpr ui_list::Grid kRowGrid{1, {900, 180}, 14};
// Three cells of 286 take 858 of the 920, which leaves 62 for the gaps.
constexpr ui_list::Grid kBookGrid{3, {286, 340}, 14};

// A member handler of a component as a click listener.
template <class T>
std::function<void()> Call(T* target, void (T::*handler)()) {
    // The listener keeps a handle instead of the raw pointer, so a press that comes after the
    // component is gone does nothing.
    engine::Handle<T> handle(target);
    return [handle, handler] {
        if (T* t = handle.get()) (t->*handler)();
    };
}

// A clipped viewport that scrolls its content by drag (with inertia) and wheel; returns the
// content, named after the popup field that holds its list.
engine::GameObject* ScrollList(engine::Transform* panel, const Place& place) {
    // A clear picture that takes presses, so that a drag between rows still scrolls.
    engine::Image* view = Block("ScrollView", panel, place, Color::clear());
    view->raycastTarget = true;
    view->gameObject()->AddComponent<engine::RectMask2D>();
    engine::GameObject* content = Node("ScrollContents", view->transform(), Top(0, {kListWidth, 100}));
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    // The content and the viewport are separate rects: the first moves, the second stays and gives
    // the visible window.
    scroll->content = content->GetComponent<engine::RectTransform>();
    scroll->viewport = view->GetComponent<engine::RectTransform>();
    return content;
}

// The row background: a darker card with the panel's border colour.
engine::GameObject* RowCard(const std::string& name, Vector2 size) {
    // No parent: this is the root of a template, and its position is left to whoever places the
    // row.
    engine::GameObject* row = Node(name, nullptr, Centre({0, 0}, size));
    auto* bg = row->AddComponent<engine::Image>();
    bg->sprite = engine::Sprite::Load("art/ui/row.svg");
    // The same art fills cells of 900 × 180 and 286 × 340, so it has to stretch instead of keeping
    // its own proportions.
    bg->preserveAspect = false;
    // Presses on the card pass through to the ScrollView picture behind it; otherwise the card
    // would take them itself.
    bg->raycastTarget = false;
    return row;
}

// A caption button of the rows (claim, buy): the object carries the handler's name.
engine::Button* RowButton(const std::string& name, engine::Transform* parent, const Place& place,
                          std::function<void()> onClick) {
    engine::Button* b = PushButton(name, parent, place, "art/ui/button.svg", std::move(onClick));
    // The rows use this art at 200 × 120, 300 × 140 and 230 × 64, so it stretches to the place it
    // is given.
    b->GetComponent<engine::Image>()->preserveAspect = false;
    return b;
}

// Only stores the builder under its path. The lambda captures nothing, so it does not depend on
// any popup and can run whenever the template is needed.
void RegisterAchieveRow() {
    engine::Resources::Register(kItemAchievePath, [] {
        engine::GameObject* row = RowCard("ItemAchieve", kRowGrid.cell);
        engine::Transform* r = row->transform();
        auto* item = row->AddComponent<UI_ItemAchieve>();
        // The picture spans 24 to 156 from the left edge, and the description starts at 176, so a
        // wider picture needs the text moved too.
        item->icon = Picture("icon", r, {{0, 0.5f}, {24, 0}, {132, 132}, {0, 0.5f}}, "art/ui/achieve_1.svg");
        engine::Text* desc = Label("desc", r, {{0, 0.5f}, {176, 0}, {430, 150}, {0, 0.5f}}, "", 36, Hex(scene::kText),
                                   engine::TextAnchor::MiddleLeft);
        desc->lineSpacing = 1.15f;
        item->desc = desc;
        // Both currency icons share one spot, so a price reads properly only while one of them is
        // active. The builder leaves both on.
        item->itemCostdia = Picture("itemCostdia", r, {{1, 0.5f}, {-300, 0}, {64, 64}, {0.5f, 0.5f}},
                                    "art/ui/icon_diamond.svg")->gameObject();
        item->itemCostgold = Picture("itemCostgold", r, {{1, 0.5f}, {-300, 0}, {64, 64}, {0.5f, 0.5f}},
                                     "art/ui/icon_gold.svg")->gameObject();
        item->itemCost = Figure(Label("itemCost", r, {{1, 0.5f}, {-262, 0}, {150, 70}, {0, 0.5f}}, "0", 38, Hex(scene::kGold),
                               engine::TextAnchor::MiddleLeft, true));
        engine::Handle<UI_ItemAchieve> handle(item);
        engine::Button* claim = RowButton("OnReward", r, {{1, 0.5f}, {-20, 0}, {200, 120}, {1, 0.5f}}, [handle] {
            if (UI_ItemAchieve* i = handle.get()) i->OnReward();
        });
        Word(Label("Caption", claim->transform(), Full(), "Claim", 40, Hex(scene::kText),
                   engine::TextAnchor::MiddleCenter, true),
             WordCode::ButtonClaim);
        item->button = claim->gameObject();
        // Same place and size as the claim button, since the two are alternatives for one spot;
        // move them together.
        engine::Image* mark = Picture("Completed", r, {{1, 0.5f}, {-20, 0}, {200, 120}, {1, 0.5f}}, "art/ui/trophy.svg");
        Word(Label("CompletedText", mark->transform(), {{0.5f, 0}, {0, -4}, {220, 44}, {0.5f, 0}}, "", 30,
                   Hex(scene::kGold), engine::TextAnchor::MiddleCenter, true),
             WordCode::Completed);
        item->completedMark = mark->gameObject();
        // A new row shows neither the button nor the mark until one of them is switched on, so it
        // never offers a claim before its state is known.
        claim->gameObject()->SetActive(false);
        mark->gameObject()->SetActive(false);
        return row;
    });
}

void RegisterShopRow() {
    engine::Resources::Register(kItemShopPath, [] {
        engine::GameObject* row = RowCard("ItemShop", kRowGrid.cell);
        engine::Transform* r = row->transform();
        auto* item = row->AddComponent<UI_ItemShop>();
        item->itemIcon = Picture("itemIcon", r, {{0, 0.5f}, {24, 0}, {132, 132}, {0, 0.5f}}, "art/ui/icon_gold.svg");
        item->desc = Label("desc", r, {{0, 0.5f}, {176, 0}, {380, 150}, {0, 0.5f}}, "", 40, Hex(scene::kText),
                           engine::TextAnchor::MiddleLeft, true);
        engine::Handle<UI_ItemShop> handle(item);
        engine::Button* buy = RowButton("OnBuyItem", r, {{1, 0.5f}, {-20, 0}, {300, 140}, {1, 0.5f}}, [handle] {
            if (UI_ItemShop* i = handle.get()) i->OnBuyItem();
        });
        engine::Transform* b = buy->transform();
        // The item keeps the Button component itself here, while the achievement row keeps only
        // the button's object.
        item->buyButton = buy;
        // One label serves as the button's caption and as its countdown; "Buy" is just the text it
        // starts with.
        item->cooltime = Label("cooltime", b, Top(10, {280, 62}), "Buy", 42, Hex(scene::kText),
                               engine::TextAnchor::MiddleCenter, true);
        item->itemCostdia = Picture("itemCostdia", b, Bottom(14, {52, 52}, -70), "art/ui/icon_diamond.svg")->gameObject();
        item->itemCostgold = Picture("itemCostgold", b, Bottom(14, {52, 52}, -70), "art/ui/icon_gold.svg")->gameObject();
        // The currency icon is 52 wide and centred at -70, so it ends at -44; the number starts at
        // -36 and grows to the right, 8 clear of it.
        item->itemCost = Figure(Label("itemCost", b, {{0.5f, 0}, {-36, 12}, {170, 56}, {0, 0}}, "", 36, Hex(scene::kGold),
                               engine::TextAnchor::MiddleLeft, true));
        // At 96 high in the middle of a 140 high button, this covers parts of both the caption and
        // the price. The template leaves all of them active.
        item->itemCost_Add = Picture("itemCost_Add", b, Centre({0, 0}, {96, 96}), "art/ui/icon_video.svg")->gameObject();
        return row;
    });
}

void RegisterBookEntry() {
    engine::Resources::Register(kItemBookPath, [] {
        engine::GameObject* entry = RowCard("ItemBook", kBookGrid.cell);
        engine::Transform* e = entry->transform();
        auto* book = entry->AddComponent<UI_ItemBook>();
        // Starts without art, and the label below starts as "?", so an entry that has not been
        // filled in gives nothing away.
        book->item = Picture("item", e, Top(18, {200, 200}), "");
        book->desc = Label("desc", e, Top(224, {270, 46}), "?", 32, Hex(scene::kText), engine::TextAnchor::MiddleCenter,
                           true);
        engine::Handle<UI_ItemBook> handle(book);
        engine::Button* ads = RowButton("OnAdsItem", e, Bottom(8, {230, 64}), [handle] {
            if (UI_ItemBook* b = handle.get()) b->OnAdsItem();
        });
        Picture("Video", ads->transform(), {{0, 0.5f}, {14, 0}, {50, 50}, {0, 0.5f}}, "art/ui/icon_video.svg");
        Picture("Seed", ads->transform(), {{1, 0.5f}, {-14, 0}, {50, 50}, {1, 0.5f}}, "art/seed/seed_01.svg");
        Label("Plus", ads->transform(), Centre({0, 0}, {80, 50}), "+1", 32, Hex(scene::kText),
              engine::TextAnchor::MiddleCenter, true);
        book->AdsButton = ads->gameObject();
        // Hidden in the template, so an entry offers the video only after its button has been
        // switched on.
        ads->gameObject()->SetActive(false);
        return entry;
    });
}

// One HUD ad button on the strip: the HUD's slot of that name when it has one, else a new one.
Button_ShopAds* AdsButton(engine::Transform* strip, const std::string& name, float x, bool gold, int code, int word) {
    // The lookup goes by object name, so the HUD's slots must be called exactly "Ads1" and "Ads2"
    // to be reused.
    engine::Transform* slot = strip->Find(name);
    // x and gold matter only in this branch; a slot that already exists keeps its own position and
    // face.
    if (!slot) {
        engine::Image* face = Picture(name, strip, {{0.5f, 0.5f}, {x, 0}, {130, 130}, {0.5f, 0.5f}},
                                      "art/ui/button_round.svg");
        face->color = gold ? Hex(scene::kGold) : Hex(scene::kDiamond);
        Picture("Icon", face->transform(), Centre({0, 8}, {78, 78}), gold ? "art/ui/icon_gold.svg" : "art/ui/icon_diamond.svg");
        slot = face->transform();
    }
    // The component and the children below are added without looking for earlier ones, so this
    // should run once per slot.
    auto* ads = slot->gameObject()->AddComponent<Button_ShopAds>();
    ads->ShopItemCode = code;
    ads->LocaCode = word;
    // Hangs 6 units out over the slot's top left corner.
    Picture("Video", slot, {{0, 1}, {-6, 6}, {52, 52}, {0, 1}}, "art/ui/icon_video.svg");
    ads->RewardAmount = Figure(Label("RewardAmount", slot, Bottom(-30, {170, 44}), "", 30, Hex(scene::kText),
                              engine::TextAnchor::MiddleCenter, true));
    // A clear button over the whole slot takes the press, so a reused slot and a new face behave
    // alike.
    engine::Button* button = PushButton("OnBuyItem", slot, Full(), "", Call(ads, &Button_ShopAds::OnBuyItem),
                                        Color::clear());
    ads->button = button;
    // Over the face while it counts down; a dark band keeps the digits legible on gold.
    engine::Text* left = Label("cooltime", slot, Centre({0, 0}, {170, 60}), "", 38, Hex(scene::kText),
                               engine::TextAnchor::MiddleCenter, true);
    // The label is created after the button and lies over it, so it would otherwise catch presses
    // in the middle of the slot.
    left->raycastTarget = false;
    ads->cooltime = left;
    return ads;
}

// Prefers the HUD's strip. Without one it finds the canvas as the parent of ui->PopupShop, which
// is why that field must be set first.
void BuildShopAds(UIManager* ui) {
    engine::Transform* strip = ui->AdsParent ? ui->AdsParent->transform() : nullptr;
    if (!strip) {
        // No HUD strip in this scene: the buttons get one of their own above the seed store, under the popups.
        engine::Transform* canvas = ui->PopupShop ? ui->PopupShop->transform()->parent() : nullptr;
        // With neither a strip nor a shop popup there is nowhere to put the buttons, and Ads1 and
        // Ads2 stay as they were.
        if (!canvas) return;
        engine::GameObject* own = Node("AdsParent", canvas, Bottom(470, {300, 140}, 330));
        // Second among the canvas's children: later siblings, the popups among them, draw over the
        // strip.
        own->transform()->SetSiblingIndex(1);
        ui->AdsParent = own;
        strip = own->transform();
    }
    // Faces 130 wide centred at -75 and 75 span -140 to -10 and 10 to 140, which fits the 300 wide
    // strip with 20 between them.
    ui->Ads1 = AdsButton(strip, "Ads1", -75, false, scene::kAds1ShopItemCode, scene::kAds1LocaCode);
    ui->Ads2 = AdsButton(strip, "Ads2", 75, true, scene::kAds2ShopItemCode, scene::kAds2LocaCode);
}

}  // namespace

void BuildAchieveContent(UI_PopupAchieve* popup, engine::Transform* panel) {
    // Has to come before the Load of the same path below, which relies on this builder.
    RegisterAchieveRow();
    // The view starts 40 above the panel's foot and is 1260 high; in a 1480 high panel that leaves
    // 180 at the top for the title bar.
    engine::GameObject* content = ScrollList(panel, {{0.5f, 0}, {0, 40}, {kListWidth, 1260}, {0.5f, 0}});
    auto* list = content->AddComponent<UI_ScrollAchieve>();
    list->Item = engine::Resources::Load(kItemAchievePath);
    list->grid = kRowGrid;
    popup->ScrollContents = list;
    engine::Handle<UI_PopupAchieve> handle(popup);
    // The list calls back through a handle, so the badge is recounted only while the popup still
    // exists.
    list->onEnableRefresh = [handle] {
        if (UI_PopupAchieve* p = handle.get()) p->RefreshBadge();
    };
    // Carries the count from the popup to the HUD. It asks for the manager when called and holds
    // no pointer to it.
    popup->onEnableCount = [](int n) { UIManager::instance()->SetAchieveEnableCount(n); };
}

void BuildShopContent(UI_PopupShop* popup, engine::Transform* panel, UIManager* ui) {
    RegisterShopRow();
    engine::GameObject* content = ScrollList(panel, {{0.5f, 0}, {0, 40}, {kListWidth, 1260}, {0.5f, 0}});
    auto* list = content->AddComponent<UI_ScrollShop>();
    list->Item = engine::Resources::Load(kItemShopPath);
    list->grid = kRowGrid;
    popup->ScrollContents = list;
    // Works from ui->PopupShop and not from the popup passed in, so the caller assigns that field
    // before calling.
    BuildShopAds(ui);
}

void BuildBookContent(UI_PopupBook* popup, engine::Transform* panel) {
    RegisterBookEntry();
    // Captures by reference, which is fine because it is used only within this function; the click
    // listener it creates holds its own handle.
    auto tab = [&](const std::string& name, float x, int word, void (UI_PopupBook::*handler)()) {
        engine::Button* b = PushButton(name, panel, {{0.5f, 1}, {x, -180}, {440, 110}, {0.5f, 1}}, "art/ui/tab.svg",
                                       Call(popup, handler));
        b->GetComponent<engine::Image>()->preserveAspect = false;
        Word(Label("Caption", b->transform(), Full(), "", 42, Hex(scene::kText), engine::TextAnchor::MiddleCenter, true),
             word);
        // The popup's tab fields take the face picture, not the button.
        return b->GetComponent<engine::Image>();
    };
    // Tabs 440 wide centred at -225 and 225 leave a gap of 10 in the middle.
    popup->TabNinja = tab("OnTabNinja", -225, WordCode::TabNinja, &UI_PopupBook::OnTabNinja);
    popup->TabEnemy = tab("OnTabEnemy", 225, WordCode::TabEnemy, &UI_PopupBook::OnTabEnemy);
    // Shorter than the other lists to make room for the tabs: they end 290 below the panel's top,
    // and this view begins at 1480 - 40 - 1130 = 310.
    engine::GameObject* content = ScrollList(panel, {{0.5f, 0}, {0, 40}, {kListWidth, 1130}, {0.5f, 0}});
    auto* list = content->AddComponent<UI_ScrollBook>();
    list->Item = engine::Resources::Load(kItemBookPath);
    list->grid = kBookGrid;
    popup->ScrollContents = list;
}

// Ends quietly when the manager, the popup or its component is absent, so callers need not check
// whether the menus have been built.
void RefreshAchieveBadge() {
    if (!UIManager::IsInstance()) return;
    if (UIManager* u = UIManager::instance(); u && u->PopupAchieve)
        if (auto* popup = u->PopupAchieve->GetComponent<UI_PopupAchieve>()) popup->RefreshBadge();
}

}  // namespace content
