/*
 * Builds the widgets of the rise-again loop and connects them to UI_PopupRise and RiseControl.
 * BuildRise makes the popup hidden, puts a RiseControl on an object of its own, and hands it the
 * popup, the HUD button and the caption; the UIManager gets the popup object too. Clicks on the
 * popup and the HUD button go through handles and do nothing when the target is gone. The
 * statistics row comes last and is skipped if that popup or its panel is not found, so the
 * statistics popup has to exist first.
 */
#include "content/RiseContent.h"

#include <functional>
#include <string>

#include "content/SceneValues.h"
#include "content/UiKit.h"
#include "ui/RiseControl.h"
#include "ui/UIManager.h"
#include "ui/UI_PopupRise.h"
#include "ui/UI_PopupStats.h"

namespace content {

namespace {

using engine::Vector2;
using namespace ui;

// Ties f to the popup through a handle instead of the raw pointer: a click that comes when the
// handle yields null is dropped and f is not called.
std::function<void()> OnPopup(UI_PopupRise* popup, std::function<void(UI_PopupRise*)> f) {
    engine::Handle<UI_PopupRise> handle(popup);
    return [handle, f] {
        if (UI_PopupRise* p = handle.get()) f(p);
    };
}

engine::Text* ButtonText(engine::Button* button, const std::string& name, int fontSize) {
    return Label(name, button->transform(), Full(), "", fontSize, Hex(scene::kText), engine::TextAnchor::MiddleCenter, true);
}

UI_PopupRise* BuildPopup(engine::Transform* canvas) {
    const Vector2 size{1000, 1500};
    const PopupShell shell = BuildPopupShell(canvas, "PopupRise", size);
    Word(Label("Title", shell.titleBar, PopupTitlePlace(size), "", 56, Hex(scene::kText), engine::TextAnchor::MiddleLeft, true),
         "다시 일어서기", "Rise again");
    auto* popup = shell.root->AddComponent<UI_PopupRise>();
    PopupCloseButton(shell.panel, OnPopup(popup, [](UI_PopupRise* p) { p->OnClose(); }));
    engine::Transform* p = shell.panel;
    popup->Terms = Label("Terms", p, Top(190, {920, 230}), "", 36, Hex(scene::kTextSoft));
    popup->Offer = Label("Offer", p, Top(430, {920, 130}), "", 42, Hex(scene::kGold), engine::TextAnchor::MiddleCenter, true);
    popup->Bonus = Label("Bonus", p, Top(570, {920, 170}), "", 36, Hex(scene::kText));
    popup->Held = Label("Held", p, Top(750, {920, 60}), "", 36, Hex(scene::kTextSoft));
    // Kinds count from 1 while UpgradeTexts counts from 0: i = 0 makes OnUpgrade_1, calls
    // OnUpgrade(1) and fills UpgradeTexts[0]. Rows are 96 high and 110 apart. A fourth row would
    // end at 830 + 330 + 96 = 1256, above the rise button, whose top is at 1500 - 60 - 130 = 1310;
    // a fifth would run into it.
    for (int i = 0; i < UI_PopupRise::kUpgradeRows; ++i) {
        const int kind = i + 1;
        engine::Button* b = PushButton("OnUpgrade_" + std::to_string(kind), p, Top(830.0f + 110 * i, {900, 96}),
                                       "art/ui/button.svg", OnPopup(popup, [kind](UI_PopupRise* r) { r->OnUpgrade(kind); }));
        popup->UpgradeTexts[i] = ButtonText(b, "Text", 36);
    }
    engine::Button* rise = PushButton("OnRise", p, Bottom(60, {700, 130}), "art/ui/button.svg",
                                      OnPopup(popup, [](UI_PopupRise* r) { r->OnRise(); }));
    popup->RiseButton = rise;
    popup->RiseText = ButtonText(rise, "OnRiseText", 40);
    shell.root->SetActive(false);
    return popup;
}

}  // namespace

void BuildRise(engine::Transform* canvas, UIManager* ui) {
    UI_PopupRise* popup = BuildPopup(canvas);
    // RiseControl sits on this separate object, not on the button, so hiding the button does not
    // deactivate the component that looks after it.
    engine::GameObject* watch = engine::GameObject::Create("RiseWatch");
    auto* control = watch->AddComponent<RiseControl>();
    control->Popup = popup->gameObject();
    ui->PopupRise = popup->gameObject();

    // The HUD control, under the statistics button; hidden until the loop opens.
    engine::Handle<RiseControl> handle(control);
    engine::Button* open = PushButton("OpenRise", canvas, {{1, 1}, {-20, -290}, {110, 110}, {1, 1}}, "art/ui/button_round.svg",
                                      [handle] {
                                          if (RiseControl* c = handle.get()) c->OnOpen();
                                      });
    open->GetComponent<engine::Image>()->preserveAspect = true;
    Picture("Icon", open->transform(), Centre({0, 0}, {76, 76}), "art/ui/icon_rise.svg");
    // Under the control, clear of the boss countdown beside it: the marks on offer and the bonus
    // the marks give.
    control->Caption = Label("Caption", open->transform(), {{1, 0}, {0, -26}, {560, 96}, {1, 1}}, "", 36,
                             Hex(scene::kGold), engine::TextAnchor::UpperRight, true);
    control->Control = open->gameObject();
    open->gameObject()->SetActive(RiseControl::Wanted());
    // A HUD control: drawn under every popup.
    if (engine::GameObject* first = ui->PopupUpgrade.get())
        open->transform()->SetSiblingIndex(first->transform()->GetSiblingIndex());

    // The statistics screen's row: rise again from there too.
    auto* stats = dynamic_cast<UI_PopupStats*>(UIManager::PopupOf(ui->PopupStats.get()));
    // A missing statistics popup, or one of another type, gives a null panel and ends the build
    // here; the popup and the HUD control are already complete by then.
    engine::Transform* panel = stats ? stats->transform()->Find("Panel") : nullptr;
    if (!panel) return;
    engine::Handle<engine::GameObject> risePopup(popup->gameObject());
    // The click counts while the statistics popup is open. That popup is closed before the rise
    // popup is opened, so the two are not left open together.
    engine::Button* row = PushButton("OnRise", panel, Bottom(28, {860, 80}), "art/ui/button.svg", [risePopup] {
        UIManager* u = UIManager::instance();
        const UI_Popup* shown = UIManager::PopupOf(u->PopupStats.get());
        if (!shown || !shown->IsOpen()) return;
        u->ClosePopup(u->PopupStats.get());
        RiseControl::OpenPopup(risePopup.get());
    });
    stats->RiseRow = row->gameObject();
    // The chart caption is optional: without it the row is still set up.
    if (engine::Transform* caption = panel->Find("ChartCaption")) stats->ChartCaption = caption->gameObject();
    stats->RiseRowText = ButtonText(row, "OnRiseText", 36);
    row->gameObject()->SetActive(false);
}

}  // namespace content
