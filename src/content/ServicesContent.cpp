/*
 * Supplies the screens and rows of the desktop game service as templates and puts the service
 * components in the scene. RegisterServicesContent files one builder function per resource path,
 * so a screen is made by its builder and not at registration. The two screens share ServiceFrame
 * and keep handles to their components for the button clicks. BuildServices registers the
 * templates before it creates the components, so the paths are known by the time a service exists.
 */
#include "content/ServicesContent.h"

#include "content/SceneValues.h"
#include "content/UiKit.h"
#include "engine/core/Resources.h"
#include "services/DesktopGameService.h"
#include "services/FireBaseMessage.h"
#include "services/GooglePlayGame.h"
#include "services/MyStatistics.h"

namespace content {

namespace {

using engine::Color;
using engine::Vector2;
using namespace ui;

Color Hex(unsigned rgb, float a = 1) { return Color::FromHex(rgb, a); }

// The service's own frame: a dim full-screen blocker, a panel with a title bar in the service's
// colours (a lighter band than the game's popups, so it reads as the service's screen), a close
// control top right. Returns the panel.
engine::Transform* ServiceFrame(engine::GameObject* root, Vector2 size, engine::Handle<engine::Text>& title,
                                std::function<void()> onClose) {
    // The aspect is released so that the art stretches to the size asked for. The panel takes
    // pointer hits itself, which keeps a click on its empty parts from reaching what lies behind.
    engine::Image* panel = Picture("Panel", root->transform(), Centre({0, 0}, size), "art/ui/panel.svg");
    panel->preserveAspect = false;
    panel->raycastTarget = true;
    engine::Transform* p = panel->transform();
    engine::Image* bar = Block("TitleBar", p, Top(30, {size.x - 60, 130}), Hex(scene::kDiamond));
    bar->raycastTarget = false;
    // The label is handed back through the title reference, so the caller can set its text later.
    // Its width leaves room for the close control: in a panel 960 wide it runs from 66 to 766, and
    // the control starts at 960 - 30 - 130 = 800.
    title = Label("Title", bar->transform(), {{0, 0.5f}, {36, 0}, {size.x - 260, 110}, {0, 0.5f}}, "", 52,
                  Hex(scene::kOutline), engine::TextAnchor::MiddleLeft, true);
    engine::Button* close =
        PushButton("OnClose", p, {{1, 1}, {-30, -30}, {130, 130}, {1, 1}}, "art/ui/close.svg", std::move(onClose));
    close->GetComponent<engine::Image>()->preserveAspect = true;
    return p;
}

// Builds the saved-game screen without a parent. ServiceFrame fills screen->Title, which starts
// empty; the other fields point at the parts that depend on the saved games: the row container,
// the new-save button and the notice for an empty list.
engine::GameObject* SelectScreen() {
    engine::GameObject* root = Block("SelectSavedGame", nullptr, Full(), Color::FromHex(0x000000, 0.6f))->gameObject();
    auto* screen = root->AddComponent<gpgs::SlotSelectScreen>();
    engine::Handle<gpgs::SlotSelectScreen> handle(screen);
    engine::Transform* p = ServiceFrame(root, {960, 1600}, screen->Title, [handle] {
        if (auto* s = handle.get()) s->OnClose();
    });
    // A container with no rows yet. They have their own template, SlotRow, which has the same
    // width of 880.
    screen->Rows = Node("Rows", p, Top(190, {880, 10}));
    engine::Button* fresh = PushButton("OnNewSlot", p, Bottom(50, {560, 130}), "art/ui/button.svg", [handle] {
        if (auto* s = handle.get()) s->OnNewSlot();
    });
    Label("OnNewSlotText", fresh->transform(), Full(), "+ New save", 46, Hex(scene::kText),
          engine::TextAnchor::MiddleCenter, true);
    screen->NewSlot = fresh->gameObject();
    screen->Empty = Label("Empty", p, Centre({0, 100}, {800, 200}), "No saved games yet", 44, Hex(scene::kTextSoft));
    return root;
}

// A slot: its name, its description and played time; the whole row is the choice.
engine::GameObject* SlotRow() {
    engine::GameObject* go = Node("SlotRow", nullptr, Top(0, {880, 116}));
    auto* img = go->AddComponent<engine::Image>();
    img->color = Hex(scene::kPanelBorder);
    auto* button = go->AddComponent<engine::Button>();
    // The button uses the row's own image as its graphic, so the whole row is the click area. No
    // click handler is attached in the template, because the slot it stands for is not known here.
    button->targetGraphic = img;
    auto* row = go->AddComponent<gpgs::ServiceRow>();
    engine::Transform* t = go->transform();
    row->Title = Label("SlotName", t, {{0, 1}, {30, -10}, {600, 56}, {0, 1}}, "", 36, Hex(scene::kText),
                       engine::TextAnchor::MiddleLeft, true);
    row->Detail = Label("Description", t, {{0, 0}, {30, 8}, {560, 46}, {0, 0}}, "", 32, Hex(scene::kTextSoft),
                        engine::TextAnchor::MiddleLeft);
    row->State = Label("PlayTime", t, {{1, 0.5f}, {-24, 0}, {230, 60}, {1, 0.5f}}, "", 32, Hex(scene::kGold),
                       engine::TextAnchor::MiddleRight, true);
    return go;
}

engine::GameObject* AchievementsScreen() {
    engine::GameObject* root = Block("AchievementScreen", nullptr, Full(), Color::FromHex(0x000000, 0.6f))->gameObject();
    auto* screen = root->AddComponent<gpgs::AchievementScreen>();
    engine::Handle<gpgs::AchievementScreen> handle(screen);
    // This title is fixed, so a local handle is enough; ServiceFrame sets it before the text is
    // assigned below.
    engine::Handle<engine::Text> title;
    engine::Transform* p = ServiceFrame(root, {1000, 1700}, title, [handle] {
        if (auto* s = handle.get()) s->OnClose();
    });
    title->text = "Achievements";
    Picture("PlayerIcon", p, {{0, 1}, {40, -180}, {90, 90}, {0, 1}}, "art/ui/profile.svg");
    // Name and summary share one line: the name runs from 150 to 600, and the summary, 360 wide
    // and 40 from the right edge, starts at 1000 - 40 - 360 = 600. Widening either makes them
    // overlap.
    screen->Player = Label("Player", p, {{0, 1}, {150, -180}, {450, 90}, {0, 1}}, "", 44, Hex(scene::kText),
                           engine::TextAnchor::MiddleLeft, true);
    screen->Summary = Label("Summary", p, {{1, 1}, {-40, -180}, {360, 90}, {1, 1}}, "", 40, Hex(scene::kGold),
                            engine::TextAnchor::MiddleRight, true);
    // At 900 wide the container has room for two achievement rows of 440 side by side, with 20
    // between them.
    screen->Rows = Node("Rows", p, Top(300, {900, 10}));
    return root;
}

// An achievement: the trophy (gold when unlocked), its name, its state.
engine::GameObject* AchievementRow() {
    engine::GameObject* go = Node("AchievementRow", nullptr, Top(0, {440, 76}));
    go->AddComponent<engine::Image>()->color = Hex(scene::kPanelBorder);
    auto* row = go->AddComponent<gpgs::ServiceRow>();
    engine::Transform* t = go->transform();
    Picture("Locked", t, {{0, 0.5f}, {8, 0}, {64, 64}, {0, 0.5f}}, "art/ui/trophy_locked.svg");
    // Both trophies have the same place and size. The unlocked one is made second and so covers
    // the locked one; Done refers to it, and switching it off reveals the locked picture.
    row->Done = Picture("Unlocked", t, {{0, 0.5f}, {8, 0}, {64, 64}, {0, 0.5f}}, "art/ui/trophy.svg")->gameObject();
    row->Title = Label("AchieveName", t, {{0, 0.5f}, {84, 12}, {250, 44}, {0, 0.5f}}, "", 30, Hex(scene::kText),
                       engine::TextAnchor::MiddleLeft, true);
    row->Detail = Label("State", t, {{0, 0.5f}, {84, -20}, {250, 34}, {0, 0.5f}}, "", 26, Hex(scene::kTextSoft),
                        engine::TextAnchor::MiddleLeft);
    row->State = Label("Percent", t, {{1, 0.5f}, {-12, 0}, {100, 50}, {1, 0.5f}}, "", 28, Hex(scene::kGold),
                       engine::TextAnchor::MiddleRight, true);
    return go;
}

}  // namespace

// Each path is tested on its own, so a repeated call adds just what is missing, and a template
// already registered at a path is kept and not replaced.
void RegisterServicesContent() {
    if (!engine::Resources::Exists(gpgs::kSelectScreenPath))
        engine::Resources::Register(gpgs::kSelectScreenPath, SelectScreen);
    if (!engine::Resources::Exists(gpgs::kSlotRowPath)) engine::Resources::Register(gpgs::kSlotRowPath, SlotRow);
    if (!engine::Resources::Exists(gpgs::kAchievementScreenPath))
        engine::Resources::Register(gpgs::kAchievementScreenPath, AchievementsScreen);
    if (!engine::Resources::Exists(gpgs::kAchievementRowPath))
        engine::Resources::Register(gpgs::kAchievementRowPath, AchievementRow);
}

void BuildServices() {
    RegisterServicesContent();
    if (!GooglePlayGame::IsInstance()) engine::GameObject::Create("GooglePlayGame")->AddComponent<GooglePlayGame>();
    // Unlike the game service above, these two are created without a check, so each call adds a
    // new pair; call this once per scene build.
    engine::GameObject::Create("MyStatistics")->AddComponent<MyStatistics>();
    engine::GameObject::Create("FireBaseMessage")->AddComponent<FireBaseMessage>();
}

}  // namespace content
