// The game's listener: how it wires itself to the dispatcher and which of its touch operations
// each event reaches. The operations that call the game controller are replaced here by
// recording overrides (the listener's virtual slots exist for that), so these tests do not
// depend on how the controller picks and drags ninjas.
#include "engine/core/Log.h"
#include "input/InputManager.h"
#include "input/InputTouch.h"
#include "InputTestSupport.h"

using namespace input_tests;
using E = InputEvent;

namespace {

// One recorded operation with the screen position it was given. The defaulted comparison lets
// whole vectors of calls be compared, so the order of calls counts as well as their content.
struct Call {
    std::string operation;
    Vector2 position;
    bool operator==(const Call&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup, so it has to stay in the same
// namespace as Call. With it a failed comparison prints OnTouch1Down(321, 654) instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << c.operation << "(" << c.position.x << ", " << c.position.y << ")";
}

// Each override stands in for the base operation and does not call it, so the game controller is
// not reached from here. The routing in TouchEventListener is left as inherited, which is the part
// under test.
class RecordingInputManager : public InputManager {
public:
    std::vector<Call> calls;
    bool OnTouch1Down(Vector2 p) override { return Note("OnTouch1Down", p); }
    bool OnTouch1Up(Vector2 p) override { return Note("OnTouch1Up", p); }
    bool OnTouch1Move(Vector2 p) override { return Note("OnTouch1Move", p); }
    bool OnTouch2Down(Vector2 p) override { return Note("OnTouch2Down", p); }
    bool OnTouch2Up(Vector2 p) override { return Note("OnTouch2Up", p); }
    bool OnTouch2Move(Vector2 p) override { return Note("OnTouch2Move", p); }

private:
    // Appends to the list without ever clearing it; a test that sends several independent events
    // has to empty calls itself.
    bool Note(const char* op, Vector2 p) {
        calls.push_back({op, p});
        return false;  // as the game's own operations answer
    }
};

// A listener that derives from the game's and replaces its routing altogether.
class OverridingInputManager : public InputManager {
public:
    int seen = 0;
    // Ignores the event and just counts it, so seen tells how often the dispatcher came through
    // the virtual slot.
    bool TouchEventListener(InputInfo) override {
        ++seen;
        return false;
    }
};

class InputManagerTest : public InputFixture {
protected:
    // The base fixture has to be set up first. The dispatcher must already be in place when
    // AddComponent returns, because manager->input is used right after it.
    void SetUp() override {
        InputFixture::SetUp();
        manager = engine::GameObject::Create("InputManager")->AddComponent<RecordingInputManager>();
        // Served after the game's listener; it answers true to show that this changes nothing for it.
        recorder.handled = true;
        // game2 is a different slot from the game1 slot the listener took on creation. A second
        // registration under game1 would be dropped, and the recorder would see nothing.
        manager->input->AddEventListener(TouchEventListener(&recorder, &Recorder::OnEvent), InputOrder::game2);
    }
    RecordingInputManager* manager = nullptr;
};

TEST_F(InputManagerTest, CreationAttachesTheDispatcherAndRegistersUnderGame1) {
    InputManagerBase* dispatcher = manager->input.get();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher, manager->gameObject()->GetComponent<InputManagerBase>());
    EXPECT_EQ(dispatcher->divideMode, 0);
    // The count is asserted first because at() throws on a missing key, which would hide the real
    // failure.
    ASSERT_EQ(dispatcher->touchEventListenerDictionary.count(InputOrder::game1), 1u);
    EXPECT_TRUE(dispatcher->touchEventListenerDictionary.at(InputOrder::game1) ==
                TouchEventListener(manager, &InputManager::TouchEventListener));

    Recorder intruder;
    // A slot that is taken keeps its first listener: the press below reaches the manager once and
    // the intruder not at all.
    dispatcher->AddEventListener(TouchEventListener(&intruder, &Recorder::OnEvent), InputOrder::game1);
    dispatcher->OnInput({E::eTouch1Down, Vector2{1, 1}, {}});
    EXPECT_TRUE(intruder.events.empty()) << "the game's listener keeps game1";
    EXPECT_EQ(manager->calls.size(), 1u);
}

TEST_F(InputManagerTest, AnOverriddenListenerIsWhatGetsRegistered) {
    // This object has its own dispatcher, apart from the one the fixture made. A member pointer to
    // a virtual method still calls the override, so registration done by the base class ends up
    // here.
    auto* custom = engine::GameObject::Create("Custom")->AddComponent<OverridingInputManager>();
    custom->input->OnInput({E::eTouchZoom, 0.5f, {}});
    EXPECT_EQ(custom->seen, 1);
}

TEST_F(InputManagerTest, EachEventReachesItsOperationWithTheScreenPosition) {
    struct Case {
        InputInfo info;
        std::vector<Call> calls;
    };
    // x and y differ, so swapped coordinates would fail the comparison.
    const Vector2 p{321, 654};
    // The moves carry a delta as second parameter, {9, 9} and {1, 0}, yet the expected calls hold
    // the position alone. Zoom, drag select and the unknown value 42 expect an empty list: they
    // are passed over without an operation.
    const Case cases[] = {
        {{E::eTouch1Down, p, {}}, {{"OnTouch1Down", p}}},
        {{E::eTouch1Up, p, {}}, {{"OnTouch1Up", p}}},
        {{E::eTouch1Move, p, Vector2{9, 9}}, {{"OnTouch1Move", p}}},
        {{E::eTouch2Down, p, {}}, {{"OnTouch2Down", p}}},
        {{E::eTouch2Up, p, {}}, {{"OnTouch2Up", p}}},
        {{E::eTouch2Move, p, Vector2{1, 0}}, {{"OnTouch2Move", p}}},
        {{E::eTouchZoom, 0.1f, {}}, {}},
        {{E::eTouchDragSelect, p, {}}, {}},
        {{static_cast<InputEvent>(42), p, {}}, {}},
    };
    for (const Case& c : cases) {
        // Both records are emptied per row, so the count of one below refers to this event and not
        // to a running total.
        manager->calls.clear();
        recorder.events.clear();
        manager->input->OnInput(c.info);
        EXPECT_EQ(manager->calls, c.calls) << c.info.ToString();
        EXPECT_EQ(recorder.events.size(), 1u) << c.info.ToString() << ": the game's listener never ends a broadcast";
    }
}

TEST_F(InputManagerTest, ADisabledListenerPassesEventsOnWithoutActing) {
    // Disabling does not unregister the listener. It still takes its turn in the broadcast, does
    // nothing and lets the recorder have the event.
    manager->SetEnabled(false);
    manager->input->OnInput({E::eTouch1Down, Vector2{5, 5}, {}});
    EXPECT_TRUE(manager->calls.empty());
    EXPECT_EQ(recorder.events.size(), 1u);
}

TEST_F(InputManagerTest, APointerEventWithoutAPositionIsRefusedWithAnError) {
    // The capture has to exist before the events are sent, or their error lines would be missed.
    engine::LogCapture log;
    // The first event holds a float where a position belongs and the second holds nothing; the two
    // give different error texts. Both still travel on to the recorder, hence two events at the
    // end.
    manager->input->OnInput({E::eTouch1Down, 3.0f, {}});
    manager->input->OnInput({E::eTouch1Up, {}, {}});
    EXPECT_TRUE(manager->calls.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "eTouch1Down carries 3 in param1 instead of a screen position"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "eTouch1Up carries none in param1"));
    EXPECT_EQ(recorder.events.size(), 2u);
}

TEST_F(InputManagerTest, OnAPhoneOneFingerPressMoveAndReleaseReachTheFirstPointerOnceEachInOrder) {
    manager->input->AttachSourceFor(engine::DeviceType::Handheld);
    Play({"finger",
          {{Touches({{0, TouchPhase::Began, {200, 300}}}), {Ev(E::eTouch1Down, Vector2{200, 300})}},
           {Touches({{0, TouchPhase::Moved, {240, 330}}}), {Ev(E::eTouch1Move, Vector2{240, 330}, Vector2{40, 30})}},
           {std::function<void()>{}, {}},
           {Touches({{0, TouchPhase::Ended, {240, 330}}}), {Ev(E::eTouch1Up, Vector2{240, 330})}},
           // A second finger and a pinch reach the listener and change nothing.
           {Touches({{1, TouchPhase::Began, {100, 100}}}), {Ev(E::eTouch1Down, Vector2{100, 100})}},
           {Touches({{2, TouchPhase::Began, {300, 100}}}), {Ev(E::eTouch2Down, Vector2{300, 100})}},
           {Touches({{2, TouchPhase::Moved, {400, 100}}}), {Ev(E::eTouchZoom, 0.1f)}}}});
    // Seven scripted frames give five calls: the resting frame sends no event and the zoom has no
    // operation. Finger 1 counts as first pointer because finger 0 has lifted, and finger 2 then
    // becomes the second.
    const std::vector<Call> expected = {{"OnTouch1Down", {200, 300}},
                                        {"OnTouch1Move", {240, 330}},
                                        {"OnTouch1Up", {240, 330}},
                                        {"OnTouch1Down", {100, 100}},
                                        {"OnTouch2Down", {300, 100}}};
    EXPECT_EQ(manager->calls, expected);
    // Exactly one source may sit on the object; a second one would send its own copy of the
    // events.
    EXPECT_EQ(manager->gameObject()->GetComponents<InputCore>().size(), 1u);
    EXPECT_NE(manager->gameObject()->GetComponent<InputTouch>(), nullptr);
}

}  // namespace
