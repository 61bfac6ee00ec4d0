#include "content/PopupContent.h"

#include <functional>
#include <string>

#include "content/HudContent.h"
#include "content/MenuContent.h"
#include "content/SceneValues.h"
#include "content/UiKit.h"
#include "data/WordCodes.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Resources.h"
#include "engine/widgets/UIDropdown.h"
#include "engine/widgets/UIScrollRect.h"
#include "presentation/ContrastOutline.h"
#include "presentation/LocalizeManager.h"
#include "ui/SkillTargetUI.h"
#include "ui/BossBanner.h"
#include "ui/TutorialArrows.h"
#include "ui/UIManager.h"
#include "ui/UI_PopupAchieve.h"
#include "ui/UI_PopupBook.h"
#include "ui/UI_PopupOption.h"
#include "ui/UI_PopupShop.h"
#include "ui/UI_PopupUpgrade.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using namespace ui;

// A control with a caption: the handler's name is the object's name.
engine::Button* Action(const std::string& name, engine::Transform* parent, const Place& place, int word,
                       std::function<void()> onClick) {
    engine::Button* button = PushButton(name, parent, place, "art/ui/button.svg", std::move(onClick));
    // Clear of the button's rounded ends and of the shade along its bottom.
    Word(Label(name + "Text", button->transform(), Centre({0, 6}, {place.size.x - 40, place.size.y - 28}), "", 44,
               Hex(scene::kText), engine::TextAnchor::MiddleCenter, true),
         word);
    return button;
}

// A popup frame: the object named after its UIManager field with its component, a full-screen
// blocker (so that nothing under the popup takes a tap), the rounded panel with its title bar,
// the close control top right, and the close clip.
template <class T>
struct Frame {
    // Plain pointers, for use while the popup is being filled. Whatever outlives the build, such
    // as a click listener, takes a Handle instead.
    T* popup = nullptr;
    engine::Transform* panel = nullptr;
};

// T needs an OnClose that can be called without arguments, since the close control is wired to it
// here. The panel comes back with the popup because the builders parent their controls to the
// panel and not to the root.
template <class T>
Frame<T> BuildFrame(engine::Transform* canvas, const std::string& name, int titleWord, Vector2 size) {
    const PopupShell shell = BuildPopupShell(canvas, name, size);
    // The label is created with the object's name as its text, then tied to the title's word code.
    Word(Label("Title", shell.titleBar, PopupTitlePlace(size), name, 56, Hex(scene::kText),
               engine::TextAnchor::MiddleLeft, true),
         titleWord);
    T* popup = shell.root->AddComponent<T>();
    // The listener keeps a handle and not the pointer, so a press after the popup is destroyed
    // finds null and does nothing.
    engine::Handle<T> handle(popup);
    PopupCloseButton(shell.panel, [handle] {
        if (T* t = handle.get()) t->OnClose();
    });
    return {popup, shell.panel};
}

// A member handler of the popup as a click listener.
template <class T>
std::function<void()> Call(T* popup, void (T::*handler)()) {
    // T is deduced from both arguments and the two must agree. A handler that T merely inherits
    // has the base class in its type, so passing it with a derived popup does not compile. The
    // handler must also take no arguments and return nothing.
    engine::Handle<T> handle(popup);
    return [handle, handler] {
        if (T* t = handle.get()) (t->*handler)();
    };
}

// A word of 0 means no fixed text: the label stays empty for the popup to fill. BuildCheckAds uses
// this for its question, which differs from one ad to the next.
engine::Text* Message(engine::Transform* panel, const std::string& name, Vector2 offset, Vector2 size, int word,
                      int fontSize = 44) {
    engine::Text* label = Label(name, panel, Centre(offset, size), "", fontSize, Hex(scene::kTextSoft));
    if (word) Word(label, word);
    return label;
}

void BuildNewNinja(engine::Transform* canvas, UIManager* ui) {
    auto f = BuildFrame<UI_PopupNewNinja>(canvas, "PopupNewNinja", WordCode::PopupNewNinjaTitle, {880, 1100});
    // An empty node of 380 × 380 that marks where the ninja is shown; nothing is put in it here.
    f.popup->NinjaBase = Node("NinjaBase", f.panel, Centre({0, 150}, {380, 380}));
    f.popup->NinjaLevel = Label("NinjaLevel", f.panel, Centre({0, -90}, {700, 80}), "", 56, Hex(scene::kGold),
                                engine::TextAnchor::MiddleCenter, true);
    f.popup->NinjaName = Label("NinjaName", f.panel, Centre({0, -170}, {760, 80}), "", 48, Hex(scene::kText));
    // The three parts of the reward line meet edge to edge: the text, 520 wide around -60, ends at
    // 200; the icon, 80 wide around 240, covers 200 to 280; the count, 100 wide around 330, covers
    // 280 to 380. Widening one means moving its neighbours.
    Message(f.panel, "RewardText", {-60, -290}, {520, 80}, WordCode::PopupNewNinjaReward, 40);
    Picture("DiaIcon", f.panel, Centre({240, -290}, {80, 80}), "art/ui/icon_diamond.svg");
    f.popup->DiaCount = Label("DiaCount", f.panel, Centre({330, -290}, {100, 80}), "1", 48, Hex(scene::kDiamond),
                              engine::TextAnchor::MiddleLeft, true);
    f.popup->Timer = Label("Timer", f.panel, Bottom(50, {200, 90}), "", 64, Hex(scene::kText),
                           engine::TextAnchor::MiddleCenter, true);
    ui->PopupNewNinja = f.popup->gameObject();
}

void BuildThief(engine::Transform* canvas, UIManager* ui) {
    auto f = BuildFrame<UI_PopupThief>(canvas, "PopupThiefReward", WordCode::PopupThiefTitle, {880, 1000});
    Message(f.panel, "Message", {0, 180}, {780, 200}, WordCode::PopupThiefMessage);
    Picture("DiaIcon", f.panel, Centre({-70, 20}, {110, 110}), "art/ui/icon_diamond.svg");
    f.popup->RewardAmount = Figure(Label("RewardAmount", f.panel, Centre({105, 20}, {200, 110}), "0", 72, Hex(scene::kDiamond),
                                  engine::TextAnchor::MiddleLeft, true));
    f.popup->Timer = Label("Timer", f.panel, Centre({0, -110}, {200, 90}), "", 64, Hex(scene::kText),
                           engine::TextAnchor::MiddleCenter, true);
    Action("OnReward", f.panel, Bottom(60, {360, 130}, 195), WordCode::ButtonWatchVideo,
           Call(f.popup, &UI_PopupThief::OnReward));
    Action("OnGiveup", f.panel, Bottom(60, {360, 130}, -195), WordCode::ButtonGiveUp,
           Call(f.popup, &UI_PopupThief::OnGiveup));
    ui->PopupThiefReward = f.popup->gameObject();
}

void BuildExit(engine::Transform* canvas, UIManager* ui) {
    auto f = BuildFrame<UI_PopupExit>(canvas, "PopupExit", WordCode::PopupExitTitle, {880, 760});
    Message(f.panel, "Message", {0, 40}, {780, 220}, WordCode::PopupExitMessage);
    // Quitting is the one answer with a button of its own; declining is left to the frame's close
    // control.
    Action("OnExit", f.panel, Bottom(60, {400, 130}), WordCode::ButtonQuit, Call(f.popup, &UI_PopupExit::OnExit));
    ui->PopupExit = f.popup->gameObject();
}

void BuildCheckAds(engine::Transform* canvas, UIManager* ui) {
    auto f = BuildFrame<UI_PopupCheckShowAds>(canvas, "PopupCheckAds", WordCode::PopupConfirmTitle, {880, 900});
    f.popup->desc = Message(f.panel, "desc", {0, 130}, {780, 260}, 0);
    // The countdown label fills a holder node, and the popup gets both. Switching TimerObj off
    // hides the label with it, while Timer is there to change the digits.
    engine::GameObject* timer = Node("TimerObj", f.panel, Centre({0, -60}, {200, 100}));
    f.popup->TimerObj = timer;
    f.popup->Timer = Label("Timer", timer->transform(), Full(), "", 64, Hex(scene::kText),
                           engine::TextAnchor::MiddleCenter, true);
    // Built by hand and not with Action, because the popup keeps the caption in its Ok field to
    // rewrite it. Action would tie the caption to one word code and return just the button.
    engine::Button* ok = PushButton("OnOk", f.panel, Bottom(60, {420, 130}), "art/ui/button.svg",
                                    Call(f.popup, &UI_PopupCheckShowAds::OnOk));
    f.popup->Ok = Label("Ok", ok->transform(), Full(), "OK", 44, Hex(scene::kText), engine::TextAnchor::MiddleCenter,
                        true);
    ui->PopupCheckAds = f.popup->gameObject();
}

// One upgrade row: icon, name, level, value now and next, and the buy button with the price.
engine::GameObject* BuildUpgradeRow() {
    engine::GameObject* root = Node("ItemUpgrade", nullptr, Top(0, {kUpgradeRowWidth, kUpgradeRowHeight}));
    auto* row = root->AddComponent<UI_ItemUpgrade>();
    engine::Transform* r = root->transform();
    engine::Image* back = Block("Back", r, Full(), Hex(scene::kPanelBorder, 0.85f));
    back->raycastTarget = false;
    Block("IconBack", r, {{0, 0.5f}, {16, 0}, {150, 150}, {0, 0.5f}}, Hex(scene::kOutline, 0.6f))->raycastTarget = false;
    row->Icon = Picture("Icon", r, {{0, 0.5f}, {21, 0}, {140, 140}, {0, 0.5f}}, "");
    row->itemName = Label("itemName", r, {{0, 1}, {186, -14}, {420, 60}, {0, 1}}, "", 42, Hex(scene::kText),
                          engine::TextAnchor::MiddleLeft, true);
    Word(Label("LevelCaption", r, {{0, 1}, {612, -14}, {90, 60}, {0, 1}}, "Lv.", 36, Hex(scene::kTextSoft),
               engine::TextAnchor::MiddleRight),
         WordCode::LevelPrefix);
    row->itemLevel = Label("itemLevel", r, {{0, 1}, {708, -14}, {180, 60}, {0, 1}}, "", 38, Hex(scene::kGold),
                           engine::TextAnchor::MiddleLeft, true);
    // Value now, an arrow, value next, each number with its unit.
    // The values grow past five digits at the top levels: they shrink to fit their boxes.
    row->abilityCurrent = Figure(Label("abilityCurrent", r, {{0, 0}, {186, 22}, {130, 60}, {0, 0}}, "", 40,
                                       Hex(scene::kText), engine::TextAnchor::MiddleRight, true));
    row->abilityUnitCurrent = Label("abilityUnitCurrent", r, {{0, 0}, {320, 22}, {50, 60}, {0, 0}}, "", 36,
                                    Hex(scene::kTextSoft), engine::TextAnchor::MiddleLeft);
    row->Arrow = Label("Arrow", r, {{0, 0}, {372, 22}, {60, 60}, {0, 0}}, ">", 40, Hex(scene::kGold),
                       engine::TextAnchor::MiddleCenter, true)
                     ->gameObject();
    row->abilityNext = Figure(Label("abilityNext", r, {{0, 0}, {432, 22}, {120, 60}, {0, 0}}, "", 40, Hex(0x9BE58F),
                                    engine::TextAnchor::MiddleRight, true));
    row->abilityUnitNext = Label("abilityUnitNext", r, {{0, 0}, {556, 22}, {50, 60}, {0, 0}}, "", 36,
                                 Hex(scene::kTextSoft), engine::TextAnchor::MiddleLeft);
    engine::Handle<UI_ItemUpgrade> handle(row);
    engine::Button* buy = PushButton("OnUpgrade", r, {{1, 0.5f}, {-16, -30}, {270, 100}, {1, 0.5f}}, "art/ui/button.svg",
                                     [handle] {
                                         if (UI_ItemUpgrade* item = handle.get()) item->OnUpgrade();
                                     });
    // Greyed, not just dimmed, when the wallet cannot pay; the price stays readable on it.
    buy->colors.disabledColor = Color(0.42f, 0.42f, 0.46f, 1);
    engine::Transform* b = buy->transform();
    row->itemCostgold = Picture("itemCostgold", b, {{0, 0.5f}, {18, 4}, {64, 64}, {0, 0.5f}}, "art/ui/icon_gold.svg")
                            ->gameObject();
    row->itemCostdia = Picture("itemCostdia", b, {{0, 0.5f}, {18, 4}, {64, 64}, {0, 0.5f}}, "art/ui/icon_diamond.svg")
                           ->gameObject();
    row->itemCost = Figure(Label("itemCost", b, {{0, 0.5f}, {86, 4}, {170, 70}, {0, 0.5f}}, "", 38, Hex(scene::kText),
                          engine::TextAnchor::MiddleCenter, true));
    row->Button = buy->gameObject();
    return root;
}

void BuildUpgrade(engine::Transform* canvas, UIManager* ui, Vector2 size) {
    // This has to come before the Load of the same path below, which gives the list its row
    // template.
    engine::Resources::Register(kUpgradeRowTemplatePath, BuildUpgradeRow);
    auto f = BuildFrame<UI_PopupUpgrade>(canvas, "PopupUpgrade", WordCode::PopupUpgradeTitle, size);
    // The scrolling list under the title bar: a transparent viewport that takes drags between rows.
    engine::Image* view = Block("Scroll", f.panel, Top(190, {kUpgradeRowWidth, size.y - 240}), Color::clear());
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    // There are no rows yet, so the height of 10 is merely a starting value. The width matches the
    // viewport's, which is why sideways scrolling is turned off below.
    engine::GameObject* content = Node("Content", view->transform(), Top(0, {kUpgradeRowWidth, 10}));
    auto* list = content->AddComponent<UI_ScrollUpgrade>();
    list->Item = engine::Resources::Load(kUpgradeRowTemplatePath);
    list->IconFolder = "art/ui/upgrade/";
    // The distance from one row's top to the next: the row's own height plus a gap of 12.
    list->RowHeight = kUpgradeRowHeight + 12;
    // The ScrollRect sits on the viewport object itself, so its viewport is its own rectangle and
    // its content is the child that moves.
    scroll->content = content->GetComponent<engine::RectTransform>();
    scroll->viewport = view->GetComponent<engine::RectTransform>();
    scroll->horizontal = false;
    f.popup->ScrollContents = list;
    ui->PopupUpgrade = f.popup->gameObject();
}

// A setting: its caption on the left, its control on the right.
engine::Text* Caption(engine::Transform* panel, const std::string& name, float y, int word) {
    // Caption and control are lined up by nothing more than the same y being passed to both. The
    // option popup uses 400, 230 and 60, which puts its rows 170 apart.
    return Word(Label(name, panel, Centre({-190, y}, {420, 100}), "", 46, Hex(scene::kText),
                      engine::TextAnchor::MiddleLeft, true),
                word);
}

// A control with two faces (pictures) of which the popup shows one.
engine::Button* TwoFaces(const std::string& name, engine::Transform* panel, float y, const char* first,
                         const char* firstArt, const char* second, const char* secondArt, std::function<void()> onClick,
                         engine::Handle<engine::GameObject>& firstFace, engine::Handle<engine::GameObject>& secondFace) {
    // The button has no picture and a clear colour, so it serves just as the 150 × 150 touch area
    // and what is seen are the two faces filling it. The last two parameters are the popup's own
    // fields, written here. Both faces are left as created; choosing one is up to the popup.
    engine::Button* button = PushButton(name, panel, Centre({250, y}, {150, 150}), "", std::move(onClick), Color::clear());
    firstFace = Picture(first, button->transform(), Full(), firstArt)->gameObject();
    secondFace = Picture(second, button->transform(), Full(), secondArt)->gameObject();
    return button;
}

void BuildOption(engine::Transform* canvas, UIManager* ui) {
    auto f = BuildFrame<UI_PopupOption>(canvas, "PopupOption", WordCode::PopupOptionTitle, {900, 1360});
    UI_PopupOption* o = f.popup;
    engine::Transform* p = f.panel;
    Caption(p, "RotateCaption", 400, WordCode::OptionRotate);
    TwoFaces("OnRotate", p, 400, "RotateLeft", "art/ui/rotate_left.svg", "RotateRight", "art/ui/rotate_right.svg",
             Call(o, &UI_PopupOption::OnRotate), o->RotateLeft, o->RotateRight);
    Caption(p, "SoundCaption", 230, WordCode::OptionSound);
    TwoFaces("OnSoundEnable", p, 230, "SoundOn", "art/ui/sound_on.svg", "SoundOff", "art/ui/sound_off.svg",
             Call(o, &UI_PopupOption::OnSoundEnable), o->SoundOn, o->SoundOff);
    Caption(p, "LanguageCaption", 60, WordCode::OptionLanguage);
    engine::Image* box = Block("SelectLanguage", p, Centre({190, 60}, {380, 100}), Hex(scene::kPanelBorder));
    auto* dropdown = box->gameObject()->AddComponent<engine::Dropdown>();
    dropdown->targetGraphic = box;
    dropdown->captionText = Label("Label", box->transform(), Full(), "", 42, Hex(scene::kText),
                                  engine::TextAnchor::MiddleCenter, true);
    // One entry per language index, each in its own language.
    dropdown->AddOptions({"한국어", "English"});
    dropdown->onValueChanged.AddListener([h = engine::Handle<UI_PopupOption>(o)](int) {
        if (UI_PopupOption* popup = h.get()) popup->OnSelectLanguage();
    });
    o->SelectLanguage = dropdown;

    // The account: a band with its caption, then the controls of the sign-in state.
    engine::Image* band = Block("AccountBand", p, Centre({0, -80}, {820, 90}), Hex(scene::kPanelBorder));
    band->raycastTarget = false;
    Word(Label("AccountCaption", band->transform(), Full(), "", 44, Hex(scene::kGold), engine::TextAnchor::MiddleCenter,
               true),
         WordCode::OptionAccount);
    o->GooglePlayLogin =
        Action("OnLogin", p, Centre({0, -260}, {520, 140}), WordCode::OptionSignIn, Call(o, &UI_PopupOption::OnLogin))
            ->gameObject();
    engine::GameObject* active = Node("GooglePlayActive", p, Centre({0, -185}, {820, 100}));
    Picture("ProfileIcon", active->transform(), {{0, 0.5f}, {10, 0}, {90, 90}, {0, 0.5f}}, "art/ui/profile.svg");
    Word(Label("SignedIn", active->transform(), {{0, 0.5f}, {120, 26}, {300, 44}, {0, 0.5f}}, "", 32,
               Hex(scene::kTextSoft), engine::TextAnchor::MiddleLeft),
         WordCode::OptionSignedIn);
    o->ProfileName = Label("ProfileName", active->transform(), {{0, 0.5f}, {120, -24}, {680, 52}, {0, 0.5f}}, "", 42,
                           Hex(scene::kText), engine::TextAnchor::MiddleLeft, true);
    o->GooglePlayActive = active;
    // Two rows of two under the account (clear of the comfort entry at the panel's foot).
    o->DataSave = Action("OnDataSave", p, Centre({-205, -310}, {390, 116}), WordCode::OptionCloudSave,
                         Call(o, &UI_PopupOption::OnDataSave))
                      ->gameObject();
    o->DataLoad = Action("OnDataLoad", p, Centre({205, -310}, {390, 116}), WordCode::OptionCloudLoad,
                         Call(o, &UI_PopupOption::OnDataLoad))
                      ->gameObject();
    o->Logout = Action("OnLogout", p, Centre({-205, -442}, {390, 116}), WordCode::OptionSignOut,
                       Call(o, &UI_PopupOption::OnLogout))
                    ->gameObject();
    o->RestoreBackup = Action("OnRestoreBackup", p, Centre({205, -442}, {390, 116}), WordCode::OptionRestoreBackup,
                              Call(o, &UI_PopupOption::OnRestoreBackup))
                           ->gameObject();
    ui->PopupOption = o->gameObject();
}

// A developer control: plain English, never seen by players.
void DevAction(const std::string& name, engine::Transform* panel, float x, float y, const std::string& caption,
               std::function<void()> onClick) {
    engine::Button* button =
        PushButton(name, panel, Centre({x, y}, {380, 130}), "art/ui/button.svg", std::move(onClick));
    Label(name + "Text", button->transform(), Full(), caption, 40, Hex(scene::kText), engine::TextAnchor::MiddleCenter,
          true);
}

void BuildCheat(engine::Transform* canvas, UIManager* ui) {
    auto f = BuildFrame<UI_PopupCheat>(canvas, "PopupCheat", WordCode::PopupCheatTitle, {880, 1100});
    UI_PopupCheat* c = f.popup;
    DevAction("AddGold", f.panel, -200, 300, "Gold +10000", Call(c, &UI_PopupCheat::AddGold));
    DevAction("AddDia", f.panel, 200, 300, "Diamond +10000", Call(c, &UI_PopupCheat::AddDia));
    DevAction("CheatNinjaMax", f.panel, -200, 130, "Ninjas 100", Call(c, &UI_PopupCheat::CheatNinjaMax));
    DevAction("CheatSeed", f.panel, 200, 130, "Seeds fast", Call(c, &UI_PopupCheat::CheatSeed));
    DevAction("ResetData", f.panel, -200, -40, "Reset data", Call(c, &UI_PopupCheat::ResetData));
    engine::Button* login = PushButton("OnLogin", f.panel, Centre({200, -40}, {380, 130}), "art/ui/button.svg",
                                       Call(c, &UI_PopupCheat::OnLogin));
    c->LoginState = Label("LoginState", login->transform(), Full(), "login", 40, Hex(scene::kText),
                          engine::TextAnchor::MiddleCenter, true);
    ui->PopupCheat = c->gameObject();
}

// The developer entry on the HUD, hidden unless the game runs with the developer flag. Built
// before the popups, so that every popup's blocker covers it like the rest of the HUD.
void BuildCheatEntry(engine::Transform* canvas, UIManager* ui) {
    engine::Button* entry = PushButton("Cheat", canvas, Centre({-470, 560}, {110, 96}), "", [] {
        UIManager::instance()->OpenCheat();
    }, Hex(scene::kDanger, 0.85f));
    Label("CheatText", entry->transform(), Full(), "DEV", 34, Hex(scene::kText), engine::TextAnchor::MiddleCenter, true);
    ui->Cheat = entry->gameObject();
    Node("CheatEntry", canvas, Centre({0, 0}, {1, 1}))->AddComponent<CheatEntry>();
}

}  // namespace

// The factory is registered first and then loaded at the end, which makes ui->HPUI the template of
// the bar and not a bar belonging to one enemy.
void BuildHPBar(UIManager* ui) {
    engine::Resources::Register(kHPBarTemplatePath, [] {
        engine::GameObject* bar = Node("HPUI", nullptr, Centre({0, 0}, {120, 18}));
        // The high-contrast outline: a light frame around the bar, shown only with the setting.
        engine::Image* frame = Block("HPOutline", bar->transform(), Centre({0, 0}, {128, 26}), Hex(0xFFFFFF));
        // The frame is 128 × 26 around a bar of 120 × 18, so 4 show on each side. It is created
        // before the slider so that it lies behind it, and starts hidden. ContrastOutline finds it
        // by name, so the string given to it must match the name of this block.
        frame->raycastTarget = false;
        frame->gameObject()->SetActive(false);
        bar->AddComponent<ContrastOutline>()->outlineName = "HPOutline";
        // Both pictures are left empty and the gauge is coloured flat instead: the background
        // here, the fill through the lookup below. Without a child called "Fill" the bar would
        // simply keep the fill colour it was created with.
        engine::Slider* slider = Gauge("HPSlider", bar->transform(), Full(), "", "");
        slider->GetComponent<engine::Image>()->color = Hex(scene::kOutline, 0.85f);
        // By name: handles do not resolve inside a template's prototype.
        if (engine::Transform* fill = slider->transform()->Find("Fill"))
            fill->gameObject()->GetComponent<engine::Image>()->color = Hex(scene::kDanger);
        // A new bar starts at 1, set without raising the slider's change event.
        slider->SetValueWithoutNotify(1);
        return bar;
    });
    ui->HPUI = engine::Resources::Load(kHPBarTemplatePath);
}

void BuildSkillTarget(engine::Transform* canvas, UIManager* ui) {
    // The reticle is a child filling the marker, so moving or hiding the marker takes the picture
    // with it.
    engine::GameObject* marker = Node("SkillTargetUI", canvas, Centre({0, 0}, {170, 170}));
    Picture("Reticle", marker->transform(), Full(), "art/ui/skill_target.svg");
    marker->AddComponent<SkillTargetUI>();
    ui->SkillTargetUI = marker;
}

void BuildBossBanner(engine::Transform* canvas, UIManager* ui) {
    // Below the stage line under the top bar, above the top row of enemies and their HP bars.
    engine::Image* band = Block("BossMode", canvas, Top(kBossBannerTop, {1080, kBossBannerHeight}), Hex(scene::kDanger, 0.92f));
    band->raycastTarget = false;  // the field under the banner still takes taps
    engine::Transform* b = band->transform();
    engine::GameObject* alarm = Node("BossModeAlaram", b, Full());
    Picture("Skull", alarm->transform(), {{0, 0.5f}, {40, 0}, {160, 160}, {0, 0.5f}}, "art/ui/skull.svg");
    // The right end of the band is left to the rise control (RiseContent.cpp), which stays at hand
    // through the fights at the highest level.
    Word(Figure(Label("BossAppears", alarm->transform(), {{0, 0.5f}, {220, 0}, {400, 120}, {0, 0.5f}}, "BOSS", 60,
                      Hex(scene::kText), engine::TextAnchor::MiddleLeft, true)),
         WordCode::BossAppears);
    BossBanner* banner = ui->Banner();
    banner->BossModeTimer = Label("BossModeTimer", b, {{1, 0.5f}, {-150, 0}, {290, 190}, {1, 0.5f}}, "", 140,
                                  Hex(scene::kText), engine::TextAnchor::MiddleRight, true);
    engine::Image* success = Block("BossModeSuccess", b, Centre({0, 0}, {860, 170}), Hex(scene::kGold));
    success->raycastTarget = false;
    Word(Label("BossDefeated", success->transform(), Full(), "", 64, Hex(scene::kOutline),
               engine::TextAnchor::MiddleCenter, true),
         WordCode::BossDefeated);
    engine::Image* fail = Block("BossModeFail", b, Centre({0, 0}, {860, 170}), Color::FromHex(0x7A4A4F));
    fail->raycastTarget = false;
    Word(Label("BossFailed", fail->transform(), Full(), "", 64, Color::FromHex(0xF0D6D6),
               engine::TextAnchor::MiddleCenter, true),
         WordCode::BossFailed);
    banner->BossMode = band->gameObject();
    banner->BossModeAlaram = alarm;
    banner->BossModeSuccess = success->gameObject();
    banner->BossModeFail = fail->gameObject();
}

// The HUD rows the arrows point at: the skill buttons (rage, speed, focus, seed boost) in a row
// just above the seed store, the menu buttons (upgrade first) in a row above them. The upgrade
// arrow points down at its button from the field; the skill arrows point up at theirs from the
// seed store (from above they would hide the menu buttons' captions).
void BuildTutorialArrows(engine::Transform* canvas, UIManager* ui) {
    auto arrow = [canvas](const std::string& name, float x, float y, bool up = false) {
        engine::GameObject* go = Node(name, canvas, Bottom(y, {120, 120}, x));
        engine::Image* picture = Picture("Arrow", go->transform(), Full(), "art/ui/arrow.svg");
        if (up) picture->transform()->SetLocalEulerAngles({0, 0, 180});
        auto* anim = go->AddComponent<engine::Animation>();
        anim->clip = engine::AnimationLibrary::Get("UI_Arrow_Bob");
        anim->playAutomatically = true;
        return go;
    };
    // Next to the buttons they point at (HudContent.h lays the rows out): above the menu row, below
    // the skill row, clear of the skill buttons' time labels at the top of their pulse (1.15).
    constexpr float kSkillRow = kHudSkillRowY - kHudButtonSize / 2 - 10 - 14 - 120;
    constexpr float kMenuRow = kHudMenuRowY + kHudButtonSize / 2 + 16;
    TutorialArrows* arrows = ui->Tutorial();
    arrows->TutorialArrowUpgrade = arrow("TutorialArrowUpgrade", kHudMenuX[0], kMenuRow);
    arrows->TutorialArrowFury = arrow("TutorialArrowFury", kHudSkillX[0], kSkillRow, true);
    arrows->TutorialArrowAcc = arrow("TutorialArrowAcc", kHudSkillX[1], kSkillRow, true);
    arrows->TutorialArrowFocus = arrow("TutorialArrowFocus", kHudSkillX[2], kSkillRow, true);
    arrows->TutorialArrowStuffAcc = arrow("TutorialArrowStuffAcc", kHudSkillX[3], kSkillRow, true);
}

void BuildPopups(engine::Transform* canvas, UIManager* ui) {
    constexpr Vector2 kListPopup{980, 1480};
    BuildCheatEntry(canvas, ui);
    BuildUpgrade(canvas, ui, kListPopup);
    auto achieve = BuildFrame<UI_PopupAchieve>(canvas, "PopupAchieve", WordCode::PopupAchieveTitle, kListPopup);
    ui->PopupAchieve = achieve.popup->gameObject();
    BuildAchieveContent(achieve.popup, achieve.panel);
    // The game service's own achievement screen, next to the close control; the title keeps to
    // the bar's left part.
    if (engine::Transform* title = achieve.panel->Find("TitleBar") ? achieve.panel->Find("TitleBar")->Find("Title") : nullptr)
        if (auto* rt = title->gameObject()->GetComponent<engine::RectTransform>())
            rt->SetSizeDelta({kListPopup.x - 180 - 330 - 40 - 30 - 24, rt->sizeDelta().y});
    engine::Button* service = Action("OpenGooglePlayAchieve", achieve.panel, {{1, 1}, {-180, -30}, {330, 130}, {1, 1}},
                                     WordCode::ButtonServiceAchievements, [h = engine::Handle<UI_PopupAchieve>(achieve.popup)] {
                                         // Like every control of a popup, dead once its close has begun.
                                         if (UI_PopupAchieve* p = h.get(); p && p->IsOpen())
                                             UIManager::instance()->OpenGooglePlayAchieve();
                                     });
    // One line that shrinks to fit ("All achievements" is long for the bar).
    if (engine::Transform* label = service->transform()->Find("OpenGooglePlayAchieveText"))
        Figure(label->gameObject()->GetComponent<engine::Text>());
    auto shop = BuildFrame<UI_PopupShop>(canvas, "PopupShop", WordCode::PopupShopTitle, kListPopup);
    ui->PopupShop = shop.popup->gameObject();
    BuildShopContent(shop.popup, shop.panel, ui);
    auto book = BuildFrame<UI_PopupBook>(canvas, "PopupBook", WordCode::PopupBookTitle, kListPopup);
    ui->PopupBook = book.popup->gameObject();
    BuildBookContent(book.popup, book.panel);
    BuildOption(canvas, ui);
    BuildCheat(canvas, ui);
    BuildNewNinja(canvas, ui);
    BuildThief(canvas, ui);
    BuildCheckAds(canvas, ui);
    BuildExit(canvas, ui);
}

// A notice and not a popup: it has no frame, blocker or close control, and its background lets
// taps through, so play can go on beneath it.
void BuildAdsReward(engine::Transform* canvas, UIManager* ui) {
    engine::Image* notice = Block("AdsReward", canvas, Centre({0, -250}, {560, 150}), Hex(scene::kPanel, 0.95f));
    notice->raycastTarget = false;
    engine::Transform* n = notice->transform();
    auto* alarm = notice->gameObject()->AddComponent<AdsRewardAlram>();
    // As on the upgrade button, the two icons lie in the same place and one is to be shown at a
    // time. The amount starts at 170, clear of the icon's edge at 140, and ends at 520 on a notice
    // 560 wide.
    alarm->IconGold = Picture("IconGold", n, {{0, 0.5f}, {40, 0}, {100, 100}, {0, 0.5f}}, "art/ui/icon_gold.svg")
                          ->gameObject();
    alarm->IconDia = Picture("IconDia", n, {{0, 0.5f}, {40, 0}, {100, 100}, {0, 0.5f}}, "art/ui/icon_diamond.svg")
                         ->gameObject();
    alarm->rewardAmount = Figure(Label("rewardAmount", n, {{0, 0.5f}, {170, 0}, {350, 110}, {0, 0.5f}}, "0", 64,
                                Hex(scene::kText), engine::TextAnchor::MiddleLeft, true));
    ui->AdsReward = notice->gameObject();
}

}  // namespace content
