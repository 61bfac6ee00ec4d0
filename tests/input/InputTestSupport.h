// Shared pieces of the input tests: device input fed through the frame loop's event phase, a
// listener that records what it is offered, and comparison of event lists.
#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "input/InputInfo.h"
#include "input/InputManagerBase.h"
#include "support/CleanGameTest.h"

namespace input_tests {

using engine::TouchPhase;
using engine::Vector2;

// Device events have to arrive inside a frame, after its BeginFrame cleared the previous edges,
// just as the window's event pump delivers them: this subsystem plays one queued step per frame.
class DeviceFeed : public engine::Subsystem {
public:
    const char* Name() const override { return "DeviceFeed"; }
    void PollEvents() override {
        if (steps.empty()) return;
        std::function<void()> step = std::move(steps.front());
        steps.pop_front();
        if (step) step();
    }
    void Queue(std::function<void()> step) { steps.push_back(std::move(step)); }

private:
    std::deque<std::function<void()>> steps;
};

struct TouchInput {
    int finger;
    TouchPhase phase;
    Vector2 at;
};

inline std::function<void()> Touches(std::vector<TouchInput> touches) {
    return [touches] {
        for (const TouchInput& t : touches) engine::Input::InjectTouch(t.finger, t.phase, t.at);
    };
}

// Records every event it is offered and answers `handled`.
struct Recorder {
    std::vector<InputInfo> events;
    bool handled = false;
    bool OnEvent(InputInfo info) {
        events.push_back(info);
        return handled;
    }
    bool OnOther(InputInfo) { return false; }
};

inline InputInfo Ev(InputEvent e, InputParam p1, InputParam p2 = {}) { return {e, p1, p2}; }

inline bool NearlyEqual(const InputParam& a, const InputParam& b) {
    constexpr float kTolerance = 1e-5f;
    if (auto va = a.GetVector2(), vb = b.GetVector2(); va && vb)
        return std::fabs(va->x - vb->x) <= kTolerance && std::fabs(va->y - vb->y) <= kTolerance;
    if (auto fa = a.GetFloat(), fb = b.GetFloat(); fa && fb) return std::fabs(*fa - *fb) <= kTolerance;
    return a.IsNone() && b.IsNone();
}

inline std::string Describe(const std::vector<InputInfo>& events) {
    if (events.empty()) return "(no events)";
    std::string out;
    for (const InputInfo& e : events) out += "\n    " + e.ToString();
    return out;
}

inline ::testing::AssertionResult SameEvents(const std::vector<InputInfo>& got, const std::vector<InputInfo>& want) {
    bool same = got.size() == want.size();
    for (size_t i = 0; same && i < got.size(); ++i)
        same = got[i].inputEvent == want[i].inputEvent && NearlyEqual(got[i].param1, want[i].param1) &&
               NearlyEqual(got[i].param2, want[i].param2);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Describe(got) << "\n  expected " << Describe(want);
}

// One frame of a scripted run: what the device does, and the events the listener must see.
struct FrameStep {
    std::function<void()> device;
    std::vector<InputInfo> expected;
};

struct Scenario {
    const char* name;
    std::vector<FrameStep> frames;
};

class InputFixture : public testing_support::CleanGameTest {
protected:
    void SetUp() override {
        CleanGameTest::SetUp();
        feed = static_cast<DeviceFeed*>(engine::App::AddSubsystem(std::make_unique<DeviceFeed>()));
    }

    // A dispatcher on its own object with `recorder` under game1; it starts with the next frame.
    InputManagerBase* MakeDispatcher() {
        engine::GameObject* go = engine::GameObject::Create("Input");
        InputManagerBase* dispatcher = go->AddComponent<InputManagerBase>();
        dispatcher->AddEventListener(TouchEventListener(&recorder, &Recorder::OnEvent), InputOrder::game1);
        return dispatcher;
    }

    // Brings the dispatcher and its source up (their Start runs over two frames), then plays the
    // scenario frame by frame and checks what the listener saw in each.
    void Play(const Scenario& s) {
        SCOPED_TRACE(s.name);
        RunFrames(2);
        recorder.events.clear();
        for (size_t i = 0; i < s.frames.size(); ++i) {
            feed->Queue(s.frames[i].device);
            RunFrames(1);
            EXPECT_TRUE(SameEvents(recorder.events, s.frames[i].expected)) << "frame " << i + 1;
            recorder.events.clear();
        }
    }

    DeviceFeed* feed = nullptr;
    Recorder recorder;
};

}  // namespace input_tests
