// What each input source sends, frame by frame, for scripted device input.
#include "engine/platform/Display.h"
#include "input/InputMouse.h"
#include "input/InputTouch.h"
#include "input/InputTouch2Player.h"
#include "InputTestSupport.h"

using namespace input_tests;
using engine::Input;
using E = InputEvent;

namespace {

constexpr TouchPhase B = TouchPhase::Began;
constexpr TouchPhase M = TouchPhase::Moved;
constexpr TouchPhase X = TouchPhase::Ended;
constexpr TouchPhase C = TouchPhase::Canceled;

// Left empty for frames without new input; fingers and buttons stay as they were. Calling an empty
// std::function throws std::bad_function_call, so whoever runs a step has to test it first.
const std::function<void()> kNothing;

// GoogleTest accepts only letters, digits and underscores in a parameterised test name and wants
// it unique within the suite, which is why scenarios are named in one run of words.
std::string ScenarioName(const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; }

// ---- phones and tablets ----

class InputTouchTable : public InputFixture, public ::testing::WithParamInterface<Scenario> {};

TEST_P(InputTouchTable, SendsTheEventsOfTheTable) {
    // The source is attached before the first step, so that it sees the very first touch and has a
    // stored position to measure later moves from.
    MakeDispatcher()->AttachSource<InputTouch>();
    Play(GetParam());
}

// Each row is one frame: the input injected, then the exact events expected. Zoom is the change in
// finger distance divided by 1000: in the pinch the distance goes from 100 to 200, giving 0.1,
// then to 150, giving -0.05. Move deltas run from the finger's last position, so {103, 198} after
// {100, 200} gives {3, -2}. When finger 2 lands ahead of finger 5, the distance shrinks from 300
// to 280 and gives -0.02; history matched by touch index instead of finger id would give wrong
// values here. Releases carry no delta, even if the finger moved.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, InputTouchTable,
    ::testing::Values(
        Scenario{"TapGivesPressAndReleaseAndNothingWhileTheFingerRests",
                 {{Touches({{0, B, {100, 200}}}), {Ev(E::eTouch1Down, Vector2{100, 200})}},
                  {kNothing, {}},
                  {Touches({{0, X, {100, 200}}}), {Ev(E::eTouch1Up, Vector2{100, 200})}},
                  {kNothing, {}}}},
        Scenario{"DragReportsMovementSinceTheLastReport",
                 {{Touches({{0, B, {100, 200}}}), {Ev(E::eTouch1Down, Vector2{100, 200})}},
                  {Touches({{0, M, {103, 198}}}), {Ev(E::eTouch1Move, Vector2{103, 198}, Vector2{3, -2})}},
                  {kNothing, {}},
                  {Touches({{0, M, {110, 190}}}), {Ev(E::eTouch1Move, Vector2{110, 190}, Vector2{7, -8})}},
                  {Touches({{0, X, {112, 190}}}), {Ev(E::eTouch1Up, Vector2{112, 190})}}}},
        // Two fingers report only zoom (every frame, even at rest); after the first finger lifts,
        // the remaining one drags on from its own last stored position.
        Scenario{"PinchZoomsThenTheRemainingFingerDragsOn",
                 {{Touches({{0, B, {100, 100}}}), {Ev(E::eTouch1Down, Vector2{100, 100})}},
                  {Touches({{1, B, {200, 100}}}), {Ev(E::eTouch2Down, Vector2{200, 100})}},
                  {Touches({{1, M, {300, 100}}}), {Ev(E::eTouchZoom, 0.1f)}},
                  {Touches({{0, M, {150, 100}}}), {Ev(E::eTouchZoom, -0.05f)}},
                  {kNothing, {Ev(E::eTouchZoom, 0.0f)}},
                  {Touches({{0, X, {150, 100}}}), {}},
                  {Touches({{1, M, {310, 105}}}), {Ev(E::eTouch1Move, Vector2{310, 105}, Vector2{10, 5})}},
                  {Touches({{1, X, {310, 105}}}), {Ev(E::eTouch1Up, Vector2{310, 105})}}}},
        Scenario{"LiftingTheSecondFingerSendsNothingAndTheFirstDragsOn",
                 {{Touches({{0, B, {100, 100}}}), {Ev(E::eTouch1Down, Vector2{100, 100})}},
                  {Touches({{1, B, {200, 100}}}), {Ev(E::eTouch2Down, Vector2{200, 100})}},
                  {Touches({{1, X, {200, 100}}}), {}},
                  {Touches({{0, M, {104, 97}}}), {Ev(E::eTouch1Move, Vector2{104, 97}, Vector2{4, -3})}}}},
        // Touches come in finger order, so a finger with a lower id lands as touch 0.
        Scenario{"FingerLandingAheadOfTheHeldOneKeepsEachFingersHistory",
                 {{Touches({{5, B, {100, 100}}}), {Ev(E::eTouch1Down, Vector2{100, 100})}},
                  {Touches({{2, B, {400, 100}}}), {}},
                  {Touches({{5, M, {120, 100}}}), {Ev(E::eTouchZoom, -0.02f)}},
                  {Touches({{2, X, {400, 100}}}), {}},
                  {Touches({{5, M, {125, 110}}}), {Ev(E::eTouch1Move, Vector2{125, 110}, Vector2{5, 10})}}}},
        Scenario{"BothFingersLandingTogetherSendNothing",
                 {{Touches({{0, B, {100, 100}}, {1, B, {300, 100}}}), {}},
                  {Touches({{1, M, {400, 100}}}), {Ev(E::eTouchZoom, 0.1f)}}}},
        Scenario{"ThreeFingersSendNothing",
                 {{Touches({{0, B, {100, 100}}, {1, B, {200, 200}}, {2, B, {300, 300}}}), {}},
                  {Touches({{0, M, {110, 100}}, {1, M, {250, 200}}, {2, M, {300, 390}}}), {}}}},
        Scenario{"CancelledTouchSendsNoRelease",
                 {{Touches({{0, B, {100, 100}}}), {Ev(E::eTouch1Down, Vector2{100, 100})}},
                  {Touches({{0, C, {120, 100}}}), {}},
                  {kNothing, {}},
                  {Touches({{1, B, {300, 300}}}), {Ev(E::eTouch1Down, Vector2{300, 300})}}}},
        Scenario{"TouchTakenByTheUiSendsNothing",
                 {{[] {
                       // Press and capture happen in the same step, before the source gets its
                       // frame, so it meets a touch that is already taken. The capture holds
                       // through the move and the release; the next finger starts afresh.
                       Input::InjectTouch(0, B, {100, 100});
                       Input::CaptureTouch(0);
                   },
                   {}},
                  {Touches({{0, M, {140, 100}}}), {}},
                  {Touches({{0, X, {140, 100}}}), {}},
                  {Touches({{1, B, {50, 50}}}), {Ev(E::eTouch1Down, Vector2{50, 50})}}}}),
    ScenarioName);

// ---- desktop ----

std::function<void()> MoveTo(Vector2 p) {
    // The position is captured by value because the step runs long after this helper has returned.
    return [p] { Input::InjectMouseMove(p); };
}
std::function<void()> Button(int button, bool down, Vector2 p) {
    // Captures by value for the same reason: the arguments are gone by the time the scenario is
    // played.
    return [=] { Input::InjectMouseButton(button, down, p); };
}
// Joins several injections into a single step, so that they fall within one frame. Their order is
// kept: a move before a button change leaves the pointer in place when the button event arrives.
std::function<void()> Steps(std::vector<std::function<void()>> steps) {
    return [steps] {
        for (auto& s : steps) s();
    };
}

class InputMouseTable : public InputFixture, public ::testing::WithParamInterface<Scenario> {};

TEST_P(InputMouseTable, SendsTheEventsOfTheTable) {
    // With no input injected yet, the stored pointer position starts at {0, 0}. Rows without an
    // opening move therefore expect a first delta equal to the position itself.
    MakeDispatcher()->AttachSource<InputMouse>();
    Play(GetParam());
}

// The left button's events carry the pointer's movement since the previous frame: a press at {100,
// 200} after {90, 190} gives {10, 10}. A press and release within one frame share that movement,
// so the press takes {30, 40} and the release {0, 0}. The right button differs: its press is
// reported at a constant point and its release without a delta, while its moves use the real
// pointer, {720, 310} after {700, 300} giving {20, 10}. A wheel axis of -2.5 gives a zoom of -0.5.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, InputMouseTable,
    ::testing::Values(
        Scenario{"LeftDragMovesOnlyOnFramesThePointerMoved",
                 {{MoveTo({90, 190}), {}},
                  {Button(0, true, {100, 200}), {Ev(E::eTouch1Down, Vector2{100, 200}, Vector2{10, 10})}},
                  {MoveTo({103, 198}), {Ev(E::eTouch1Move, Vector2{103, 198}, Vector2{3, -2})}},
                  {kNothing, {}},
                  {Steps({MoveTo({110, 190}), Button(0, false, {110, 190})}),
                   {Ev(E::eTouch1Up, Vector2{110, 190}, Vector2{7, -8})}},
                  {MoveTo({120, 190}), {}}}},
        Scenario{"PressAndMoveInOneFrameGiveOnlyThePress",
                 {{MoveTo({50, 50}), {}},
                  {Steps({MoveTo({60, 70}), Button(0, true, {60, 70})}),
                   {Ev(E::eTouch1Down, Vector2{60, 70}, Vector2{10, 20})}},
                  {Button(0, false, {60, 70}), {Ev(E::eTouch1Up, Vector2{60, 70}, Vector2{0, 0})}}}},
        Scenario{"ClickWithinOneFrameGivesPressThenRelease",
                 {{Steps({Button(0, true, {30, 40}), Button(0, false, {30, 40})}),
                   {Ev(E::eTouch1Down, Vector2{30, 40}, Vector2{30, 40}),
                    Ev(E::eTouch1Up, Vector2{30, 40}, Vector2{0, 0})}}}},
        Scenario{"RightPressIsReportedAtTheFixedPointAndItsReleaseAtThePointer",
                 {{MoveTo({700, 300}), {}},
                  {Button(1, true, {700, 300}), {Ev(E::eTouch2Down, InputMouse::kSecondPointerDownPosition)}},
                  {MoveTo({720, 310}), {Ev(E::eTouch2Move, Vector2{720, 310}, Vector2{20, 10})}},
                  {Button(1, false, {730, 320}), {Ev(E::eTouch2Up, Vector2{730, 320})}}}},
        Scenario{"BothButtonsHeldMoveFirstPointerThenSecond",
                 {{Button(0, true, {10, 10}), {Ev(E::eTouch1Down, Vector2{10, 10}, Vector2{10, 10})}},
                  {Button(1, true, {10, 10}), {Ev(E::eTouch2Down, InputMouse::kSecondPointerDownPosition)}},
                  {MoveTo({15, 12}),
                   {Ev(E::eTouch1Move, Vector2{15, 12}, Vector2{5, 2}),
                    Ev(E::eTouch2Move, Vector2{15, 12}, Vector2{5, 2})}}}},
        Scenario{"WheelZoomsByAFifthOfTheAxis",
                 {{[] { Input::InjectWheel(1); }, {Ev(E::eTouchZoom, 0.2f)}},
                  {[] { Input::InjectWheel(-2.5f); }, {Ev(E::eTouchZoom, -0.5f)}},
                  {kNothing, {}}}},
        Scenario{"PressTakenByTheUiSendsNothingUntilTheNextPress",
                 {{[] {
                       // A captured press silences its moves and its release too. The pointer is
                       // still tracked meanwhile: the next press at {160, 160} reports {10, 10},
                       // measured from {150, 150} and not from the captured press.
                       Input::InjectMouseButton(0, true, {100, 100});
                       Input::CaptureMouseButton(0);
                   },
                   {}},
                  {MoveTo({150, 150}), {}},
                  {Button(0, false, {150, 150}), {}},
                  {Button(0, true, {160, 160}), {Ev(E::eTouch1Down, Vector2{160, 160}, Vector2{10, 10})}}}},
        Scenario{"RightPressTakenByTheUiSendsNothing",
                 {{[] {
                       // The second button is captured separately from the first, and here too the
                       // later move and release stay silent.
                       Input::InjectMouseButton(1, true, {100, 100});
                       Input::CaptureMouseButton(1);
                   },
                   {}},
                  {MoveTo({150, 150}), {}},
                  {Button(1, false, {150, 150}), {}}}}),
    ScenarioName);

// ---- two players on one screen ----

struct SplitScenario {
    Scenario scenario;
    // 0 splits the screen by height, lower half against upper; the other value used here, 1,
    // splits it by width.
    int divideMode;
};

class InputTouch2PlayerTable : public InputFixture, public ::testing::WithParamInterface<SplitScenario> {};

TEST_P(InputTouch2PlayerTable, SendsTheEventsOfTheTable) {
    auto* source = MakeDispatcher()->AttachSource<InputTouch2Player>();
    // Has to be set before Play, because the side of a touch is decided while the frames run.
    source->divideMode = GetParam().divideMode;
    Play(GetParam().scenario);
    const int size = GetParam().divideMode == 0 ? engine::Screen::height() : engine::Screen::width();
    // Checked after the frames have run. The bound is half of the side being split, and the
    // scenarios probe both sides of it one pixel apart.
    EXPECT_FLOAT_EQ(source->bound, size * 0.5f);
}

// The first row crosses the border in both directions. Finger 0 lands at y 959 as player one, and
// at 970 its move is sent as player two's, with the delta {10, 11} still taken from its own last
// position. Finger 1 does the reverse from 960 to 950. A finger is thus not tied to the player it
// started with, and its release goes to the side it ends on. With mode 1 the x values 539 and 540
// decide and y plays no part. Names come from the nested scenario, hence the separate naming
// lambda.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, InputTouch2PlayerTable,
    ::testing::Values(
        SplitScenario{
            {"LowerHalfIsPlayerOneAndSidesAreDecidedPerEvent",
             {{Touches({{0, B, {500, 959}}, {1, B, {500, 960}}}),
               {Ev(E::eTouch1Down, Vector2{500, 959}), Ev(E::eTouch2Down, Vector2{500, 960})}},
              {Touches({{0, M, {510, 970}}}), {Ev(E::eTouch2Move, Vector2{510, 970}, Vector2{10, 11})}},
              {Touches({{1, M, {505, 950}}}), {Ev(E::eTouch1Move, Vector2{505, 950}, Vector2{5, -10})}},
              {kNothing, {}},
              {Touches({{0, X, {510, 970}}, {1, X, {505, 950}}}),
               {Ev(E::eTouch2Up, Vector2{510, 970}), Ev(E::eTouch1Up, Vector2{505, 950})}}}},
            0},
        SplitScenario{
            {"OtherDivideModeSplitsLeftFromRight",
             {{Touches({{0, B, {539, 1800}}, {1, B, {540, 100}}}),
               {Ev(E::eTouch1Down, Vector2{539, 1800}), Ev(E::eTouch2Down, Vector2{540, 100})}}}},
            1},
        SplitScenario{
            {"ThirdTouchIsIgnored",
             {{Touches({{0, B, {100, 100}}, {1, B, {100, 1500}}, {2, B, {900, 900}}}),
               {Ev(E::eTouch1Down, Vector2{100, 100}), Ev(E::eTouch2Down, Vector2{100, 1500})}},
              {Touches({{2, M, {900, 100}}}), {}}}},
            0},
        SplitScenario{
            {"CancelledTouchSendsNoRelease",
             {{Touches({{0, B, {100, 100}}}), {Ev(E::eTouch1Down, Vector2{100, 100})}},
              {Touches({{0, C, {100, 100}}}), {}}}},
            0}),
    [](const ::testing::TestParamInfo<SplitScenario>& info) { return std::string(info.param.scenario.name); });

}  // namespace
