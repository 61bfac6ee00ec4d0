// Widgets on a canvas: layout, presses claimed by the UI, buttons, lists, sliders, drop-downs.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/widgets/Canvas.h"
#include "engine/platform/Display.h"
#include "engine/widgets/EventSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UIButton.h"
#include "engine/widgets/UIDropdown.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UIScrollRect.h"
#include "engine/widgets/UISlider.h"
#include "engine/widgets/UIText.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Drives widgets through injected mouse, wheel and touch input on a headless display and compares
// layout, callbacks and pixels. Input is queued first, then a frame runs in which the event system
// offers it to the widgets; GameView, a component on an ordinary object, records what is left for
// the game. The fixture's Press, MoveTo, Release and Drag wrap this order, and ListTest adds a
// scrolling list on top. Screen coordinates have their origin at the bottom left with y upwards,
// and the canvas centre is at (540, 960). Pixels reflect the last frame run, so a change needs a
// frame before ReadPixel.
constexpr Color kBackground = Color::FromHex(0x102030);

// Compares channel by channel and ignores alpha. The default tolerance is about 5 steps of an
// 8-bit channel.
bool Near(Color a, Color b, float tol = 0.02f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

// What the game's input sources see, read where they read it: in Update.
class GameView : public Component {
public:
    // The mouse values add up over frames, while the touch values are overwritten each frame and
    // describe just the latest one. With no touch the finger is -1 and the phase Canceled.
    void Update() override {
        downs += Input::GetMouseButtonDown(0);
        holds += Input::GetMouseButton(0);
        ups += Input::GetMouseButtonUp(0);
        touches = Input::touchCount();
        firstFinger = touches > 0 ? Input::GetTouch(0).fingerId : -1;
        firstPhase = touches > 0 ? Input::GetTouch(0).phase : TouchPhase::Canceled;
    }
    // Resets the counters alone; the touch fields are rewritten by the next Update.
    void Clear() { downs = holds = ups = 0; }
    int downs = 0, holds = 0, ups = 0, touches = 0, firstFinger = -1;
    TouchPhase firstPhase = TouchPhase::Canceled;
};

// Base fixture with a display, an event system, a camera, a canvas and a GameView. Its pointers do
// not own anything: App holds the subsystems, and the rest are components of game objects.
class WidgetTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto d = Display::Create({.headless = true});
        ASSERT_NE(d, nullptr);
        // The raw pointer is taken before the unique_ptr is moved into App, since d is null
        // afterwards.
        display = d.get();
        App::AddSubsystem(std::move(d));
        events = static_cast<EventSystem*>(App::AddSubsystem(std::make_unique<EventSystem>()));
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        game = GameObject::Create("InputDispatch")->AddComponent<GameView>();
    }

    // A widget under `parent` (the canvas by default) centred at a screen point.
    GameObject* Widget(const std::string& name, Vector2 screenCentre, Vector2 size, Transform* parent = nullptr) {
        // Anchors and pivot are all in the middle, so the anchored position is the distance
        // between the two centres. For the canvas the screen point therefore has (540, 960)
        // subtracted; with an explicit parent the given point is already an offset from that
        // parent's centre.
        GameObject* go = GameObject::Create(name, parent ? parent : canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        const Vector2 offset = parent ? Vector2{} : Vector2{540, 960};
        rt->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, screenCentre - offset, size);
        return go;
    }
    Button* MakeButton(const std::string& name, Vector2 at, Vector2 size = {300, 120}, Transform* parent = nullptr) {
        GameObject* go = Widget(name, at, size, parent);
        go->AddComponent<Image>()->color = Color::FromHex(0xF2C14E);
        return go->AddComponent<Button>();
    }

    // Input is fed between frames, as the runner feeds it; each step runs one frame.
    void Press(Vector2 p) {
        // Clearing first means that the counters afterwards describe this one step. A press seen
        // by the game reads as downs == 1, and a later Release wipes it again.
        game->Clear();
        Input::InjectMouseButton(0, true, p);
        RunFrames(1);
    }
    void MoveTo(Vector2 p) {
        game->Clear();
        Input::InjectMouseMove(p);
        RunFrames(1);
    }
    void Release(Vector2 p) {
        game->Clear();
        Input::InjectMouseButton(0, false, p);
        RunFrames(1);
    }
    void Drag(Vector2 from, Vector2 to, int steps) {
        Press(from);
        // Evenly spaced points, the last exactly on the target: 300 pixels in 30 steps move 10
        // pixels a frame. Every step clears the counters, so after a Drag they show the release
        // frame alone.
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Release(to);
    }

    Display* display = nullptr;
    EventSystem* events = nullptr;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    GameView* game = nullptr;
};

TEST_F(WidgetTest, AnchorsPivotAndSizePlaceWidgetsInTheirParent) {
    GameObject* panel = Widget("Panel", {540, 960}, {400, 200});
    auto* prt = panel->GetComponent<RectTransform>();
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, pos, sizeDelta;
        Rect screen;  // expected screen rect; the panel spans x 340..740, y 860..1060
    };
    // Position and size are relative to the anchors. Second case: the anchor is the panel's
    // top-right corner (740, 1060), moving by -25 puts the centre at (715, 1035), and half of 50
    // less gives (690, 1010). Third case: with stretched anchors sizeDelta is added to the
    // parent's size, so 400 - 20 = 380 and 200 - 40 = 160.
    const Case cases[] = {
        {"corner anchor, corner pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 40}, {350, 880, 50, 40}},
        {"top-right anchor, centre pivot", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-25, -25}, {50, 50}, {690, 1010, 50, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {350, 880, 380, 160}},
        {"stretched across the top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {340, 1030, 400, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* child = GameObject::Create("Child", panel->transform());
        auto* rt = child->AddComponent<RectTransform>();
        rt->SetLayout(c.anchorMin, c.anchorMax, c.pivot, c.pos, c.sizeDelta);
        // No frame has run since SetLayout, so the rectangle has to be up to date on demand.
        const Rect r = rt->screenRect();
        EXPECT_NEAR(r.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(r.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(r.width, c.screen.width, 1e-3f);
        EXPECT_NEAR(r.height, c.screen.height, 1e-3f);
        // Removed at once rather than at a frame's end, since no frame runs inside this loop.
        GameObject::DestroyImmediate(child);
    }

    // Growing the parent keeps anchored positions: a top-anchored child rides the top edge.
    GameObject* top = GameObject::Create("Top", panel->transform());
    auto* trt = top->AddComponent<RectTransform>();
    trt->SetLayout({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 20});
    prt->SetSizeDelta({400, 600});
    // The panel is now 600 high around y 960, so its top edge is at 1260 and the child's top edge
    // sits 10 below it.
    EXPECT_NEAR(trt->screenRect().yMax(), 960 + 300 - 10, 1e-3f);
    EXPECT_NEAR(trt->anchoredPosition().y, -10, 1e-4f);

    // Moving the Transform directly is adopted as the new anchored position.
    top->transform()->SetLocalPosition({30, 100, 0});
    RunFrames(1);
    EXPECT_NEAR(trt->anchoredPosition().x, 30, 1e-4f);
    // A local position counts from the panel's centre and an anchored one from the anchor, here
    // the top edge 300 above it. Local y 100 thus becomes -200, while x stays 30 because the
    // anchor is in the middle horizontally.
    EXPECT_NEAR(trt->anchoredPosition().y, 100 - 300, 1e-4f);
    EXPECT_NEAR(top->transform()->localPosition().y, 100, 1e-4f) << "the layout pass leaves it where it was put";
}

TEST_F(WidgetTest, WidgetWorldPositionsAreCameraWorldPositions) {
    // A bar placed at a world position shows over that point of the world.
    GameObject* bar = Widget("HPBar", {0, 0}, {100, 16});
    bar->AddComponent<Image>()->color = Color::FromHex(0xE53935);
    // An off-centre camera makes sure that world and screen positions do not agree merely because
    // both start at the origin.
    camera->transform()->SetPosition({1.5f, -2, -10});
    RunFrames(1);
    bar->transform()->SetPosition({3, 1, 0});
    const Vector3 expected = camera->WorldToScreenPoint({3, 1, 0});
    // Read before the next frame: setting the world position must already show in the rectangle.
    const Rect r = bar->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.center().x, expected.x, 1e-2f);
    EXPECT_NEAR(r.center().y, expected.y, 1e-2f);
    EXPECT_NEAR(r.width, 100, 1e-2f) << "canvas pixels stay screen pixels";
    RunFrames(1);
    EXPECT_TRUE(Near(display->ReadPixel(int(expected.x), int(expected.y)), Color::FromHex(0xE53935)));
}

TEST_F(WidgetTest, ButtonClicksOnceAndItsPressIsHiddenFromTheGame) {
    Button* button = MakeButton("OnUpgrade", {540, 500});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // The button covers x 390 to 690 and y 440 to 560, so this press and the move after it both
    // stay inside.
    Press({560, 510});
    EXPECT_EQ(game->downs, 0) << "the UI took the press";
    EXPECT_TRUE(Input::PointerCapturedByUI(0));
    EXPECT_EQ(clicks, 0) << "a click fires on release";
    MoveTo({600, 520});
    EXPECT_EQ(game->holds, 0);
    Release({600, 520});
    EXPECT_EQ(game->ups, 0);
    EXPECT_EQ(clicks, 1);
    // Extra frames after the release show that one click is not reported again.
    RunFrames(2);
    EXPECT_EQ(clicks, 1);

    // Empty space belongs to the game.
    Press({540, 1500});
    EXPECT_EQ(game->downs, 1);
    Release({540, 1500});
    EXPECT_EQ(game->ups, 1);

    // Released away from the button: no click, but the game never sees the press either.
    Press({540, 500});
    // The claim lasts until the release, wherever the pointer goes, so the game does not get a
    // release without having seen its press.
    MoveTo({540, 1500});
    Release({540, 1500});
    EXPECT_EQ(game->ups, 0);
    EXPECT_EQ(clicks, 1);

    // Down and up between two frames (a scripted tap) is one click.
    game->Clear();
    // Both events are queued before a single frame, so the press must not be lost when the button
    // is already up again by the time the frame runs.
    Input::InjectMouseButton(0, true, {540, 500});
    Input::InjectMouseButton(0, false, {540, 500});
    RunFrames(1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(game->downs + game->ups, 0);
}

TEST_F(WidgetTest, NonInteractableButtonShowsDisabledAndIgnoresClicks) {
    Button* button = MakeButton("OnBuy", {540, 500});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    RunFrames(1);
    const Color enabled = display->ReadPixel(540, 500);

    button->interactable = false;
    RunFrames(1);
    const Color disabled = display->ReadPixel(540, 500);
    EXPECT_FALSE(Near(enabled, disabled, 0.05f)) << "the disabled tint shows";
    Press({540, 500});
    EXPECT_EQ(game->downs, 0) << "a disabled button still covers the field";
    Release({540, 500});
    EXPECT_EQ(clicks, 0);

    button->interactable = true;
    Press({540, 500});
    // Press has run a frame and the button is still held, so the pixel shows the pressed look.
    EXPECT_FALSE(Near(display->ReadPixel(540, 500), enabled, 0.05f)) << "pressed tint";
    Release({540, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ListenersAreRemovedByIdEvenDuringAClick) {
    Button* button = MakeButton("OnClose", {540, 500});
    std::vector<std::string> calls;
    const int a = button->onClick.AddListener([&] { calls.push_back("a"); });
    // Declared ahead of the lambda because the listener needs its own id, which is known only once
    // AddListener has returned. The capture by reference makes it see the final value.
    int b = 0;
    b = button->onClick.AddListener([&] {
        calls.push_back("b");
        button->onClick.RemoveListener(b);  // once only
        // A listener added while the event is firing waits for the next click. It is added just
        // once, since the listener adding it has removed itself.
        button->onClick.AddListener([&] { calls.push_back("late"); });
    });
    // Sits between b and c on purpose: c can run only if the exception is caught for each listener
    // separately. It is then expected in the log as an error.
    button->onClick.AddListener([&] { throw std::runtime_error("listener bug"); });
    button->onClick.AddListener([&] { calls.push_back("c"); });

    LogCapture log;
    Press({540, 500});
    Release({540, 500});
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"})) << "a throwing listener does not stop the others";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "listener bug"));

    calls.clear();
    EXPECT_TRUE(button->onClick.RemoveListener(a));
    // Removing an id that is already gone returns false and changes nothing.
    EXPECT_FALSE(button->onClick.RemoveListener(a));
    Press({540, 500});
    Release({540, 500});
    // Calls follow the order of registration, so the late listener comes after c. The throwing one
    // is still registered and still does not stop them.
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "late"}));

    calls.clear();
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.listenerCount(), 0);
    Press({540, 500});
    Release({540, 500});
    EXPECT_TRUE(calls.empty());
}

TEST_F(WidgetTest, TouchesOnWidgetsAreClaimedPerFinger) {
    Input::SetTouchSupported(true);
    Button* button = MakeButton("OnCreateNinja", {540, 300});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // Two fingers go down in the same frame, one on the button and one on the field. Claims are
    // held per finger id, so taking finger 3 must leave finger 4 to the game.
    Input::InjectTouch(3, TouchPhase::Began, {540, 300});
    Input::InjectTouch(4, TouchPhase::Began, {200, 1400});
    RunFrames(1);
    ASSERT_EQ(game->touches, 1) << "only the finger on the field reaches the game";
    EXPECT_EQ(game->firstFinger, 4);
    Input::InjectTouch(3, TouchPhase::Ended, {545, 305});
    Input::InjectTouch(4, TouchPhase::Ended, {200, 1400});
    RunFrames(1);
    EXPECT_EQ(clicks, 1);
    // A touch that ended still counts during the frame that reports its end, so the game can read
    // the Ended phase.
    EXPECT_EQ(game->touches, 1);
    EXPECT_EQ(game->firstPhase, TouchPhase::Ended);

    // A cancelled touch never clicks.
    Input::InjectTouch(5, TouchPhase::Began, {540, 300});
    RunFrames(1);
    Input::InjectTouch(5, TouchPhase::Canceled, {540, 300});
    RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, PopupBlockerTakesEveryPressAndLaterSiblingsDrawOnTop) {
    Button* behind = MakeButton("OnShop", {540, 960});
    int clicks = 0;
    behind->onClick.AddListener([&] { ++clicks; });
    // Created after the button under the same canvas, which puts it on top for drawing and for
    // presses alike. At 1080 by 1920 it covers the whole screen.
    GameObject* popup = Widget("PopupOption", {540, 960}, {1080, 1920});
    auto* blocker = popup->AddComponent<Image>();
    blocker->color = Color{0, 0, 0, 0.5f};
    RunFrames(1);
    // Half-transparent black leaves about half of the button's red; the limit of 0.6 gives some
    // slack.
    EXPECT_LT(display->ReadPixel(540, 960).r, Color::FromHex(0xF2C14E).r * 0.6f) << "the dimmer covers the button";

    Press({540, 960});
    Release({540, 960});
    EXPECT_EQ(clicks, 0) << "the button is behind the popup";
    Press({100, 1800});
    EXPECT_EQ(game->downs, 0) << "the popup's blocker covers the field";
    Release({100, 1800});

    // The image is still drawn, but presses now pass through it, to the button where there is one
    // and otherwise to the game.
    blocker->raycastTarget = false;
    Press({100, 1800});
    EXPECT_EQ(game->downs, 1);
    Release({100, 1800});
    Press({540, 960});
    Release({540, 960});
    EXPECT_EQ(clicks, 1);

    popup->SetActive(false);
    Press({100, 1800});
    EXPECT_EQ(game->downs, 1);
    Release({100, 1800});
}

// Adds a vertical list to the base fixture. The view spans x 240 to 840 and y 760 to 1160.
// ContentY() is 0 with the list at its top and grows as the content moves up to show later rows,
// up to 1200 - 400 = 800.
class ListTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A 600×400 view over ten 120-pixel rows, the first row at the top.
        GameObject* view = Widget("ScrollView", {540, 960}, {600, 400});
        view->AddComponent<Image>()->color = Color::FromHex(0x2B2A40);
        scroll = view->AddComponent<ScrollRect>();
        GameObject* contentGo = GameObject::Create("Content", view->transform());
        content = contentGo->AddComponent<RectTransform>();
        content->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200});
        scroll->content = content;
        for (int i = 0; i < 10; ++i) {
            GameObject* row = GameObject::Create("Row" + std::to_string(i), contentGo->transform());
            // Rows are 110 high at a spacing of 120, measured down from the content's top. With
            // the list at its top, row 1 covers y 930 to 1040, so a press at y 1000 hits it.
            row->AddComponent<RectTransform>()->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, -120.0f * i}, {0, 110});
            row->AddComponent<Image>()->color = Color::FromHex(0x3D3B5C);
            rows.push_back(row->AddComponent<Button>());
        }
        RunFrames(1);
    }
    float ContentY() { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> rows;
};

TEST_F(ListTest, DragMovesTheContentAndStopsAtTheEnds) {
    scroll->movementType = MovementType::Clamped;
    // Without inertia the content rests where the release left it, so the positions can be
    // compared right after the drag.
    scroll->inertia = false;
    int clicks = 0;
    rows[1]->onClick.AddListener([&] { ++clicks; });

    Drag({540, 1000}, {540, 1300}, 30);
    // The pointer moves 300 pixels, but the first part goes into passing the drag threshold, so
    // the content may lag by up to 50.
    EXPECT_GT(ContentY(), 250.0f) << "content follows the finger once the drag starts";
    EXPECT_LE(ContentY(), 300.0f);
    EXPECT_EQ(clicks, 0) << "a drag that began on a row is not a click on it";
    EXPECT_EQ(game->ups, 0) << "and the game never saw it";

    // 1100 pixels upwards is more than the list has left, so the content has to stop at its limit.
    Drag({540, 800}, {540, 1900}, 20);
    EXPECT_NEAR(ContentY(), 800.0f, 1e-3f) << "1200 of rows in a 400 view scroll 800 at most";
    Drag({540, 1100}, {540, 100}, 20);
    EXPECT_NEAR(ContentY(), 0.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "at the top";

    // A plain tap on the same row still clicks it.
    Press({540, 1000});
    Release({540, 1000});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ListTest, ElasticListsSpringBackAndFlicksCoast) {
    // Pulls down by 300 while the list is already at its top. Content following fully would stand
    // at -300; resistance keeps it short of that.
    Drag({540, 1000}, {540, 700}, 10);
    EXPECT_LT(ContentY(), 0.0f) << "pulled past the top";
    EXPECT_GT(ContentY(), -300.0f) << "with resistance";
    RunFor(1.0f);
    EXPECT_NEAR(ContentY(), 0.0f, 0.5f);

    // A fast flick keeps moving after the release, slows down and stops inside the range.
    Press({540, 800});
    // 40 pixels a frame up to the release point. The release adds no movement, so what follows it
    // comes from the speed gathered here.
    for (int i = 1; i <= 5; ++i) MoveTo({540, 800.0f + 40.0f * i});
    Release({540, 1000});
    const float released = ContentY();
    RunFrames(5);
    EXPECT_GT(ContentY(), released + 10) << "inertia";
    RunFor(5.0f);
    const float rest = ContentY();
    // Ten more frames without movement show that the list has come to rest and is not just moving
    // slowly.
    RunFrames(10);
    EXPECT_NEAR(ContentY(), rest, 1e-3f);
    EXPECT_GE(rest, -0.5f);
    EXPECT_LE(rest, 800.5f);
}

TEST_F(ListTest, WheelScrollsAndRowsOutsideTheViewAreClipped) {
    scroll->movementType = MovementType::Clamped;
    // The wheel acts on what lies under the pointer, so the pointer is first put over the middle
    // of the view.
    Input::InjectMouseMove({540, 960});
    Input::InjectWheel(-2);
    RunFrames(1);
    // Two notches moved 120 pixels, that is 60 a notch. The five notches back would be 300, and
    // the clamp stops them at 0.
    EXPECT_NEAR(ContentY(), 120.0f, 1e-3f) << "wheel down shows later rows";
    Input::InjectWheel(5);
    RunFrames(1);
    EXPECT_NEAR(ContentY(), 0.0f, 1e-3f);

    // Row 4 lies below the view: not drawn there and not pressable there.
    const int rowFourY = 1160 - 4 * 120 - 55;
    EXPECT_TRUE(Near(display->ReadPixel(540, rowFourY), kBackground)) << "clipped";
    int clicks = 0;
    rows[4]->onClick.AddListener([&] { ++clicks; });
    Press({540, static_cast<float>(rowFourY)});
    EXPECT_EQ(game->downs, 1) << "a clipped row does not take presses";
    Release({540, static_cast<float>(rowFourY)});
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, SliderFollowsThePressAndTheDrag) {
    GameObject* go = Widget("SeedSlide", {540, 600}, {500, 60});
    go->AddComponent<Image>()->color = Color::FromHex(0x2B2A40);
    GameObject* fill = GameObject::Create("Fill", go->transform());
    auto* fillRect = fill->AddComponent<RectTransform>();
    fillRect->Stretch();
    fill->AddComponent<Image>()->color = Color::FromHex(0x4FC3F7);
    auto* slider = go->AddComponent<Slider>();
    slider->fillRect = fillRect;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    slider->SetValue(0.5f);
    // The filled part is shown by moving the right anchor of the fill, so the anchor equals the
    // value's share of the range.
    EXPECT_NEAR(fillRect->anchorMax().x, 0.5f, 1e-6f);
    slider->SetValue(7);
    EXPECT_EQ(slider->value(), 1.0f) << "clamped";
    // Drops the calls caused by SetValue above, so that the count below covers the pointer alone.
    seen.clear();

    // The slider is 500 wide and starts at x 290, so 125 pixels in is a quarter of the range.
    Press({290 + 125, 600});
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f) << "a press jumps to the point";
    EXPECT_EQ(game->downs, 0);
    MoveTo({290 + 300, 600});
    MoveTo({290 + 375, 620});
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f) << "dragging needs no threshold";
    Release({290 + 375, 620});
    // One call for the press and one for each of the two moves. The release is at the last point,
    // so the value does not change and no call follows.
    EXPECT_EQ(seen.size(), 3u);
    RunFrames(1);
    // At 0.75 the fill ends at x 290 + 375. The two samples lie 15 pixels to either side of that
    // edge.
    EXPECT_TRUE(Near(display->ReadPixel(290 + 360, 600), Color::FromHex(0x4FC3F7)));
    EXPECT_TRUE(Near(display->ReadPixel(290 + 390, 600), Color::FromHex(0x2B2A40)));

    slider->interactable = false;
    Drag({300, 600}, {700, 600}, 4);
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f) << "a progress bar does not move under the finger";

    slider->wholeNumbers = true;
    // The range is widened before the value is set; under the old maximum 3.4 would be clamped to
    // 1. Setting the value from code works although the slider is not interactable.
    slider->maxValue = 10;
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->value(), 3.0f);
}

TEST_F(WidgetTest, DropdownOpensItsListAndChoosesAnOption) {
    GameObject* go = Widget("Language", {540, 1200}, {400, 100});
    go->AddComponent<Image>()->color = Color::FromHex(0x3D3B5C);
    GameObject* caption = GameObject::Create("Label", go->transform());
    caption->AddComponent<RectTransform>()->Stretch();
    auto* captionText = caption->AddComponent<Text>();
    auto* dropdown = go->AddComponent<Dropdown>();
    dropdown->captionText = captionText;
    // The caption is linked before the options are added, and it shows the first option straight
    // away, without a frame or a choice.
    dropdown->AddOptions({"English", "한국어", "日本語"});
    EXPECT_EQ(captionText->text, "English");
    std::vector<int> chosen;
    dropdown->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });

    Press({540, 1200});
    Release({540, 1200});
    ASSERT_TRUE(dropdown->IsExpanded());
    // Items are numbered from 0, so Item 1 is the second option.
    Transform* item1 = dropdown->list()->transform()->Find("Content/Item 1");
    ASSERT_NE(item1, nullptr);
    const Vector2 at = item1->gameObject()->GetComponent<RectTransform>()->screenRect().center();
    // The caption is 100 high around y 1200, so its lower edge is at 1150.
    EXPECT_LT(at.y, 1150.0f) << "the list opens below the caption";
    Press(at);
    Release(at);
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(captionText->text, "한국어");
    EXPECT_FALSE(dropdown->IsExpanded());
    // The list counts as closed at once, but its object is looked for only after another frame has
    // run.
    RunFrames(1);
    EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);

    // A press outside the open list closes it and changes nothing, nor reaches the game.
    Press({540, 1200});
    Release({540, 1200});
    ASSERT_TRUE(dropdown->IsExpanded());
    // This point is far from both the list and the caption. The press is used up by closing the
    // list, so the field below does not get it.
    Press({100, 100});
    EXPECT_EQ(game->downs, 0);
    Release({100, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(chosen, std::vector<int>{1});

    dropdown->SetValue(9);
    // Three options make 2 the last valid index.
    EXPECT_EQ(dropdown->value(), 2) << "clamped to the options";
}

TEST_F(WidgetTest, PressingAControlSelectsItUntilSomethingElseIsPressed) {
    Button* a = MakeButton("OnUpgrade", {540, 500});
    MakeButton("OnShop", {540, 800});
    EventSystem* es = EventSystem::current();
    EXPECT_EQ(es, events);
    Press({540, 500});
    Release({540, 500});
    EXPECT_EQ(es->currentSelectedGameObject(), a->gameObject());
    EXPECT_EQ(a->currentSelectionState(), SelectionState::Selected);
    // Clearing the selection from code puts the control back to Normal without a frame.
    es->SetSelectedGameObject(nullptr);
    EXPECT_EQ(a->currentSelectionState(), SelectionState::Normal);

    Press({540, 500});
    Release({540, 500});
    Press({540, 1500});
    Release({540, 1500});
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr) << "a press on the field drops the selection";
    Press({540, 800});
    Release({540, 800});
    EXPECT_EQ(es->currentSelectedGameObject()->name(), "OnShop");
    a->gameObject()->SetActive(false);
    GameObject::Find("OnShop")->SetActive(false);
    // Hiding the selected object is noticed while a frame runs, so one is needed before the
    // selection is read.
    RunFrames(1);
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr) << "a hidden control is no longer selected";
}

}  // namespace

// A larger text scale grows a wrapping label only while none of its words gets wider than the
// label (it would be broken between letters); Japanese, broken between letters anyway, still grows.
TEST_F(WidgetTest, AWrappingLabelGrowsOnlyWhileItsWordsFitItsWidth) {
    struct Case {
        std::vector<std::string> words;
        const char* language;
        float width;
    };
    // 30 times 1.5 is 45, the largest size FittedSize may return for these labels. The scale is
    // shared by all labels, so it is set back to 1 at the end.
    Text::SetGlobalScale(1.5f);
    for (const Case& c : {Case{{"%"}, "", 34}, Case{{"Achievements"}, "", 240}, Case{{"Watch", "a", "video", "now"}, "", 95},
                          Case{{"プレイを始めるには同意してください"}, "ja", 300}}) {
        GameObject* go = GameObject::Create("Label");
        go->transform()->SetParent(canvas->transform());
        auto* label = go->AddComponent<Text>();
        // Joins the words with single spaces; the first word gets none in front because the text
        // is still empty.
        for (const std::string& w : c.words) label->text += (label->text.empty() ? "" : " ") + w;
        label->language = c.language;
        label->fontSize = 30;
        const int size = label->FittedSize(c.width, 400);
        // Only the Japanese case names a language. It has no spaces and may break between letters,
        // so width does not hold it back and the word test below does not apply to it.
        if (*c.language != 0) {
            EXPECT_EQ(size, 45) << "grows to the full scale: its lines break between letters";
            continue;
        }
        EXPECT_GT(size, label->fontSize) << label->text << ": room to grow a little";
        EXPECT_LT(size, 45) << label->text << ": not to the full scale";
        LabelKey k;
        k.pixelSize = size;
        for (const std::string& w : c.words) {
            k.text = w;
            // Each word is measured alone at the chosen size. Half a pixel of slack absorbs
            // rounding.
            EXPECT_LE(LabelCache::Measure(k).x, c.width + 0.5f) << w << " at " << size;
        }
    }
    Text::SetGlobalScale(1.0f);
}

// Fonts are rasterised at whole device pixel sizes, so a label fitted on the canvas's own pixels
// can break a word onto two lines in a window of another size; fitted at the window's scale, every
// word of a grown label stays on one line as it is drawn there.
TEST_F(WidgetTest, AGrownLabelKeepsItsWordsWholeAtEveryWindowScale) {
    struct Case {
        const char* text;
        int fontSize;
        float width;
    };
    Text::SetGlobalScale(1.5f);
    // Every label is fitted at each of the five output scales, so one that fits at 1.0 but not at
    // 0.75 is reported with its own scale.
    for (const float out : {1.0f, 0.919f, 0.75f, 0.5f, 0.4f})
        for (const Case& c : {Case{"1.23K", 34, 140}, Case{"150%", 34, 140}, Case{"Achievements", 30, 240},
                              Case{"Export: clipboard", 34, 430}, Case{"Upgrade", 36, 170}}) {
            GameObject* go = GameObject::Create("Label");
            go->transform()->SetParent(canvas->transform());
            auto* label = go->AddComponent<Text>();
            label->text = c.text;
            label->fontSize = c.fontSize;
            label->fontStyle = FontStyle::Bold;
            const int size = label->FittedSize(c.width, 400, out);
            LabelKey k;
            // The key must repeat the label's bold style, since bold letters are usually wider and
            // a regular measurement could pass a word that does not fit.
            k.bold = true;
            // FittedSize answers in canvas pixels, while the font is drawn at a whole number of
            // output pixels. A size of 50 at 0.75 is 37.5 and rounds up to 38, so the word gets
            // wider than plain scaling suggests; this is the case the limit has to cover.
            k.pixelSize = static_cast<int>(std::lround(size * out));
            // Splits at the first space: "Export: clipboard" gives "Export:" and "clipboard".
            // Without a space find() returns npos, and npos + 1 wraps to 0, so both parts are the
            // whole text and it is simply measured twice.
            for (const std::string& w : {std::string(c.text).substr(0, std::string(c.text).find(' ')),
                                         std::string(c.text).substr(std::string(c.text).find(' ') + 1)}) {
                k.text = w;
                EXPECT_LE(LabelCache::Measure(k).x, c.width * out + 0.5f)
                    << "\"" << w << "\" of \"" << c.text << "\" at " << size << " on an output of " << out;
            }
            GameObject::Destroy(go);
        }
    // Restores the shared scale, so tests that run later in this process see labels at their
    // normal size.
    Text::SetGlobalScale(1.0f);
}
