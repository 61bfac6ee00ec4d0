/*
 * Builds the HUD's menu row, skill row, ad strip and the top bar's option button, and stores the
 * parts that change during play in the UIManager's fields. Two sorts of button come out: push
 * buttons whose click calls the UIManager directly, and mini buttons whose click goes to their own
 * UIMiniButton. Children are created back to front, so the order of calls decides what covers
 * what. A badge needs its button as parent, so the button is built first.
 */
#include "content/HudContent.h"

#include <functional>
#include <string>

#include "content/SceneValues.h"
#include "content/UiKit.h"
#include "data/WordCodes.h"
#include "engine/widgets/UIButton.h"
#include "presentation/LocalizeManager.h"
#include "ui/UIMiniButton.h"
#include "ui/UIManager.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using namespace ui;

// Alpha is given apart from the colour and defaults to opaque; the dark pills pass 0.85 so the
// picture behind shines through a little.
Color Hex(unsigned rgb, float a = 1) { return Color::FromHex(rgb, a); }

// Attaches the word code and hands the same label back, so the call can wrap a Label expression.
// Caption passes an empty text and relies on the code alone.
engine::Text* Word(engine::Text* label, int code) {
    label->gameObject()->AddComponent<UILocalize>()->WordCode = code;
    return label;
}

// Takes y as the row's centre line, while Bottom wants the lower edge, hence the half size taken
// off: a size of 140 on a row at 400 runs from 330 to 470.
Place RowSlot(float x, float y, float size = kHudButtonSize) { return Bottom(y - size / 2, {size, size}, x); }

// A number badge at a button's top right: the object is the badge, the label its number.
engine::GameObject* Badge(const std::string& name, engine::Transform* button, engine::Handle<engine::Text>& text) {
    // Anchor and pivot are both the top right corner, so the offset pushes the badge 14 past the
    // button on both axes and leaves 56 of its 70 units over it.
    engine::Image* badge = Picture(name, button, {{1, 1}, {14, 14}, {70, 70}, {1, 1}}, "art/ui/badge.svg");
    // The label goes out through the reference parameter, since the return value is already taken
    // by the badge object.
    text = Label(name + "Text", badge->transform(), Full(), "0", 36, Hex(scene::kText), engine::TextAnchor::MiddleCenter,
                 true);
    return badge->gameObject();
}

// The caption under a menu button's icon, on a dark pill so it reads over any face.
void Caption(engine::Transform* button, int word) {
    // The pill is 170 wide and its label 220, so a long word may stand out by 25 on either side.
    engine::Image* pill = Block("CaptionBack", button, Bottom(0, {170, 44}), Hex(scene::kOutline, 0.85f));
    pill->raycastTarget = false;
    Word(Label("Caption", pill->transform(), Centre({0, 0}, {220, 44}), "", 36, Hex(scene::kText),
               engine::TextAnchor::MiddleCenter, true),
         word);
}

// A mini button: stroke behind the frame, the face, the cool-down dial over it, the time at the
// bottom, the level at the top left. Menu buttons leave out what they do not show.
struct MiniParts {
    // Chooses between the two layouts: true adds the stroke, dial, timers and level badge and sets
    // the matching UIMiniButton fields; false leaves those fields unset here.
    bool skill = true;
    // Changes the drawing alone, with a greyed face and a lock; the click listener is attached
    // either way.
    bool locked = false;
    // A word code; 0 means no caption.
    int caption = 0;
};

UIMiniButton* MiniButton(const std::string& name, engine::Transform* parent, const Place& place,
                         const std::string& face, MiniParts parts) {
    engine::GameObject* root = Node(name, parent, place);
    auto* mini = root->AddComponent<UIMiniButton>();
    engine::Transform* t = root->transform();
    if (parts.skill) {
        // Larger than the button by 24 percent, so a rim of 12 percent shows on each side of the
        // frame; it starts hidden.
        engine::Image* stroke = Picture("ActiveStroke", t, Centre({0, 0}, {kHudButtonSize * 1.24f, kHudButtonSize * 1.24f}),
                                        "art/ui/mini_stroke.svg");
        mini->ActiveStroke = stroke->gameObject();
        stroke->gameObject()->SetActive(false);
    }
    engine::Image* frame = Picture("Frame", t, Full(), parts.skill ? "art/ui/mini_frame.svg" : "art/ui/button_round.svg");
    // The frame is the surface that takes the tap, and it also serves as the button's target
    // graphic below.
    frame->raycastTarget = true;
    // Menu faces sit higher, at 18 instead of 6, to leave room for the caption pill at the bottom.
    engine::Image* picture = Picture("Face", t, Centre({0, parts.skill ? 6.0f : 18.0f}, {86, 86}), face);
    if (parts.locked) picture->color = Color(0.55f, 0.55f, 0.6f, 1);
    auto* button = root->AddComponent<engine::Button>();
    button->targetGraphic = frame;
    // The listener captures a handle and not the raw pointer, so a click after the component is
    // gone finds null and does nothing.
    engine::Handle<UIMiniButton> handle(mini);
    button->onClick.AddListener([handle] {
        if (UIMiniButton* m = handle.get()) m->OnClick();
    });
    if (parts.skill) {
        engine::Image* dial = Picture("WaitTimerSlider", t, Full(), "art/ui/mini_dial.svg");
        dial->preserveAspect = false;
        // A radial fill that starts at the top and runs counter-clockwise: 0 shows nothing, 0.25
        // would cover the quarter left of the top. It starts at 0 so the face is clear.
        dial->type = engine::ImageType::Filled;
        dial->fillMethod = engine::FillMethod::Radial360;
        dial->fillOrigin = engine::FillOrigin::RadialTop;
        dial->fillClockwise = false;
        dial->fillAmount = 0;
        mini->WaitTimerSlider = dial;
        // Made before the Timer label at the same spot, so the text lies over the plate.
        engine::Image* timeBack = Block("TimerBack", t, Bottom(-10, {96, 46}), Hex(scene::kOutline, 0.85f));
        timeBack->raycastTarget = false;
        mini->Timer = Label("Timer", t, Bottom(-10, {120, 46}), "", 38, Hex(scene::kText),
                            engine::TextAnchor::MiddleCenter, true);
        engine::Image* countBack = Picture("CountBack", t, {{0, 1}, {-12, 12}, {60, 60}, {0, 1}}, "art/ui/badge_new.svg");
        countBack->color = Hex(scene::kPanelBorder);
        mini->Count = Label("Count", countBack->transform(), Full(), "0", 36, Hex(scene::kGold),
                            engine::TextAnchor::MiddleCenter, true);
        mini->WaitTimer = Label("WaitTimer", t, Centre({0, 6}, {120, 60}), "", 40, Hex(scene::kText));
    }
    if (parts.locked)
        Picture("Lock", t, Centre({26, -6}, {60, 72}), "art/ui/lock.svg");
    if (parts.caption) Caption(t, parts.caption);
    return mini;
}

// For buttons that need no UIMiniButton. The icon has the same size and offset as a menu face in
// MiniButton, so both sorts line up in one row.
engine::Button* MenuButton(const std::string& name, engine::Transform* parent, const Place& place,
                           const std::string& icon, int caption, std::function<void()> onClick) {
    engine::Button* button = PushButton(name, parent, place, "art/ui/button_round.svg", std::move(onClick));
    button->GetComponent<engine::Image>()->preserveAspect = true;
    Picture("Icon", button->transform(), Centre({0, 18}, {86, 86}), icon);
    Caption(button->transform(), caption);
    return button;
}

// The strip of the two ad buttons, at the right end of the skill row. Its own centre is the
// mirror line, so a mirrored field swaps the two buttons in place.
void BuildAdsStrip(engine::Transform* canvas, UIManager* ui) {
    // 70 is half the strip's height, which centres it on the skill row.
    engine::GameObject* strip = Node("AdsParent", canvas, Bottom(kHudSkillRowY - 70, {300, 140}, kHudAdsStripX));
    for (int i = 0; i < 2; ++i) {
        const bool gold = i == 1;
        // At 70 either side of the centre, the 130-wide slots span -135 to -5 and 5 to 135: a gap
        // of 10 between them and 15 spare at each end.
        engine::Image* slot = Picture(i == 0 ? "Ads1" : "Ads2", strip->transform(),
                                      {{0.5f, 0.5f}, {i == 0 ? -70.0f : 70.0f, 0}, {130, 130}, {0.5f, 0.5f}},
                                      "art/ui/button_round.svg");
        slot->color = gold ? Hex(scene::kGold) : Hex(scene::kDiamond);
        Picture("Icon", slot->transform(), Centre({0, 8}, {78, 78}), gold ? "art/ui/icon_gold.svg" : "art/ui/icon_diamond.svg");
    }
    ui->AdsParent = strip;
}

}  // namespace

// Anchored to the bar's right end: on a bar 1080 wide the button covers 950 to 1060. The click
// looks the UIManager up when tapped, so nothing is captured.
void BuildOptionButton(engine::Transform* topBar, UIManager* ui) {
    (void)ui;
    engine::Button* option = PushButton("OpenOption", topBar, {{1, 0.5f}, {-20, 0}, {110, 110}, {1, 0.5f}},
                                        "art/ui/icon_option.svg", [] { UIManager::instance()->OpenOption(); });
    option->GetComponent<engine::Image>()->preserveAspect = true;
}

void BuildHudButtons(engine::Transform* canvas, UIManager* ui) {
    // A holder the size of the canvas, so RowSlot's distances from the bottom edge mean the same
    // inside it.
    engine::GameObject* menus = Node("MenuButtons", canvas, Full());
    engine::Transform* m = menus->transform();
    engine::Button* upgrade = MenuButton("OnUpgrade", m, RowSlot(kHudMenuX[0], kHudMenuRowY), "art/ui/icon_upgrade.svg",
                                         WordCode::ButtonUpgrade, [] { UIManager::instance()->OnUpgrade(); });
    ui->UpgradeCount = Badge("UpgradeCount", upgrade->transform(), ui->UpgradeCountText);
    MenuButton("OnShop", m, RowSlot(kHudMenuX[1], kHudMenuRowY), "art/ui/icon_shop.svg", WordCode::ButtonShop,
               [] { UIManager::instance()->OnShop(); });
    ui->Book = MiniButton("Book", m, RowSlot(kHudMenuX[2], kHudMenuRowY), "art/ui/icon_book.svg",
                          {.skill = false, .caption = WordCode::ButtonBook});
    // Hung on the Book button made just above, at the same corner place that Badge uses, but
    // without a number.
    ui->NewBook = Picture("NewBook", ui->Book->transform(), {{1, 1}, {14, 14}, {70, 70}, {1, 1}}, "art/ui/badge_new.svg")
                      ->gameObject();
    ui->Achieve = MiniButton("Achieve", m, RowSlot(kHudMenuX[3], kHudMenuRowY), "art/ui/icon_achieve.svg",
                             {.skill = false, .caption = WordCode::ButtonAchieve});
    ui->AchieveCount = Badge("AchieveCount", ui->Achieve->transform(), ui->AchieveCountText);

    engine::GameObject* skills = Node("SkillButtons", canvas, Full());
    engine::Transform* s = skills->transform();
    // Empty braces keep the MiniParts defaults: full skill layout, not locked, no caption.
    ui->Rage = MiniButton("Rage", s, RowSlot(kHudSkillX[0], kHudSkillRowY), "art/ui/skill_rage.svg", {});
    ui->Acc = MiniButton("Acc", s, RowSlot(kHudSkillX[1], kHudSkillRowY), "art/ui/skill_acc.svg", {});
    // The focus skill cannot be started from its button: drawn locked, so nobody pays for it.
    ui->Focus = MiniButton("Focus", s, RowSlot(kHudSkillX[2], kHudSkillRowY), "art/ui/skill_focus.svg",
                           {.locked = true});
    ui->SeedBoost = MiniButton("SeedBoost", s, RowSlot(kHudSkillX[3], kHudSkillRowY), "art/ui/skill_seedboost.svg", {});
    BuildAdsStrip(canvas, ui);
}

}  // namespace content
