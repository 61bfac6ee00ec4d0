// Timed routines: waits, order, stopping, and their end with the owning object.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Shared by all Runner routines; tests compare it as a whole, so both the entries and their order
// count.
std::vector<std::string> trace;

// Component whose routines leave marks in trace or a counter, so a test can tell when each one was
// resumed.
class Runner : public Component {
public:
    // The name is taken by value because the coroutine frame keeps its own copy; a reference to
    // the caller's temporary string would dangle after the first wait. The wait comes before the
    // push, so starting a ticker traces nothing.
    Routine Ticker(std::string name, float every, int times) {
        for (int i = 0; i < times; ++i) {
            co_await WaitSeconds(every);
            trace.push_back(name + std::to_string(i));
        }
    }
    // Counts before waiting, so the start itself adds one and each resumption one more. The
    // counter belongs to the caller and must outlive the last frame that resumes the routine.
    Routine Steps(int* counter) {
        for (;;) {
            ++*counter;
            co_await NextStep();
        }
    }
    // The pointer, not the value, is captured, so a change made by the test after the start is
    // seen at a later check.
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        trace.push_back("until");
    }
    Routine Waiter(RoutineHandle other) {
        co_await WaitRoutine(other);
        trace.push_back("after-other");
    }
    // Takes a pointer to the caller's handle variable, which is filled in after this routine has
    // already run to its first wait.
    Routine StopsItself(RoutineHandle* self) {
        co_await NextStep();  // the handle is only known once StartRoutine has returned
        trace.push_back("self-begin");
        StopRoutine(*self);
        // The stopped routine must not come back from this wait; the missing "never" in the trace
        // shows it.
        co_await NextStep();
        trace.push_back("never");
    }
    Routine Throws() {
        // Waiting first moves the throw out of StartRoutine and into a later frame, where the
        // scheduler has to deal with it.
        co_await NextStep();
        throw std::runtime_error("boom");
    }
};

class RoutinesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The trace is a global and outlives each test, so entries of the previous one must go.
        trace.clear();
        go = GameObject::Create("R");
        runner = go->AddComponent<Runner>();
    }
    GameObject* go = nullptr;
    Runner* runner = nullptr;
};

}  // namespace

TEST_F(RoutinesTest, WaitSecondsResumesOnTheFirstFrameAtOrAfterTheDueTime) {
    runner->StartRoutine(runner->Ticker("t", 0.1f, 3));
    RunFrames(6);  // 0.1 s of frames: the clock reaches 0.1 in frame 6
    EXPECT_EQ(trace.size(), 1u);
    // The total is now about 0.35 s, past the third due time near 0.3 s.
    RunFor(0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"t0", "t1", "t2"}));
}

TEST_F(RoutinesTest, DueRoutinesResumeByDueTimeThenStartOrder) {
    // The longest wait is started first, so start order alone would put slow0 in front. At 1/60 s
    // a frame, 0.01 s has passed after one frame and 0.05 s takes three; a and b share a due time
    // and keep their start order.
    runner->StartRoutine(runner->Ticker("slow", 0.05f, 1));
    runner->StartRoutine(runner->Ticker("a", 0.01f, 1));
    runner->StartRoutine(runner->Ticker("b", 0.01f, 1));
    RunFrames(1);  // one step of 1/60 s makes all three due
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b0"}));
    RunFrames(2);
    EXPECT_EQ(trace.back(), "slow0");
}

TEST_F(RoutinesTest, StartRunsAtOnceAndNextStepResumesEveryFrame) {
    int counter = 0;
    runner->StartRoutine(runner->Steps(&counter));
    EXPECT_EQ(counter, 1) << "a routine runs until its first wait inside StartRoutine";
    RunFrames(5);
    // One from the start plus one for each of the five frames.
    EXPECT_EQ(counter, 6);
}

TEST_F(RoutinesTest, StopByHandleAndStopFromInside) {
    int counter = 0;
    RoutineHandle h = runner->StartRoutine(runner->Steps(&counter));
    EXPECT_TRUE(h.IsRunning());
    runner->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    RunFrames(3);
    // Still the single count from the start: no frame resumed the routine after the stop.
    EXPECT_EQ(counter, 1);

    // Declared before the assignment because its address goes into the routine that the assignment
    // starts.
    RoutineHandle self;
    self = runner->StartRoutine(runner->StopsItself(&self));
    RunFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"self-begin"}));
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0);
}

TEST_F(RoutinesTest, RoutinesEndWhenTheObjectIsDeactivatedOrDestroyed) {
    int counter = 0;
    RoutineHandle h = runner->StartRoutine(runner->Steps(&counter));
    // Deactivation ends the routine at once; the handle is checked before any frame runs.
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    go->SetActive(true);
    RunFrames(3);
    EXPECT_EQ(counter, 1) << "reactivation does not revive a routine";

    h = runner->StartRoutine(runner->Steps(&counter));
    // The handle may still be asked after its object is gone, but go and runner dangle from here
    // on.
    GameObject::DestroyImmediate(go);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0);
}

TEST_F(RoutinesTest, AnInactiveObjectCannotStartARoutine) {
    go->SetActive(false);
    LogCapture capture;
    int counter = 0;
    RoutineHandle h = runner->StartRoutine(runner->Steps(&counter));
    EXPECT_FALSE(h.IsRunning());
    // Zero shows that calling Steps only builds the routine: a refused start does not even run the
    // body to its first wait.
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutinesTest, ConditionsOtherRoutinesAndExceptions) {
    bool flag = false;
    runner->StartRoutine(runner->Until(&flag));
    RoutineHandle ticker = runner->StartRoutine(runner->Ticker("t", 0.05f, 1));
    runner->StartRoutine(runner->Waiter(ticker));
    // Two frames are about 0.033 s, short of the ticker's 0.05 s, and the flag is still false, so
    // all three routines are waiting.
    RunFrames(2);
    EXPECT_TRUE(trace.empty());
    flag = true;
    RunFor(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"until", "t0", "after-other"}));

    LogCapture capture;
    runner->StartRoutine(runner->Throws());
    RunFrames(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
    // The exception ends its routine instead of leaving it counted, and the three earlier ones
    // have finished.
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0);
}

TEST_F(RoutinesTest, TimeScaleStretchesScaledWaits) {
    Time::SetTimeScale(0.5f);
    runner->StartRoutine(runner->Ticker("t", 0.1f, 1));
    RunFrames(7);  // 7/60 s of real time is under 0.1 s of game time at half speed
    EXPECT_TRUE(trace.empty());
    // Thirteen frames in all are about 0.217 s real and 0.108 s scaled, just past the 0.1 s wait.
    RunFrames(6);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(RoutinesTest, ShortAndLongWaitsDueInOneFrameResumeByDueTime) {
    // Waits under a quarter second and longer ones are kept apart; one long frame makes all due.
    runner->StartRoutine(runner->Ticker("long", 0.3f, 1));
    runner->StartRoutine(runner->Ticker("short", 0.2f, 1));
    runner->StartRoutine(runner->Ticker("later", 0.31f, 1));
    runner->StartRoutine(runner->Ticker("first", 0.02f, 1));
    // The start order (long, short, later, first) differs from the due order, so the trace shows
    // the two groups merged by time: 0.02, 0.2, 0.3, 0.31.
    App::Frame(0.5f);
    EXPECT_EQ(trace, (std::vector<std::string>{"first0", "short0", "long0", "later0"}));
}

TEST_F(RoutinesTest, AnEndedRoutinesHandleNeverAnswersForALaterOne) {
    // A new routine may take the scheduler's place of one that ended; the old handle stays ended.
    RoutineHandle ended = runner->StartRoutine(runner->Ticker("t", 0.01f, 1));
    RunFrames(2);
    ASSERT_FALSE(ended.IsRunning());
    int counter = 0;
    RoutineHandle later = runner->StartRoutine(runner->Steps(&counter));
    EXPECT_NE(later.id(), ended.id());
    EXPECT_FALSE(ended.IsRunning());
    // Stopping through the old handle must do nothing, even if the later routine sits in the same
    // place.
    runner->StopRoutine(ended);
    RunFrames(2);
    EXPECT_TRUE(later.IsRunning());
    // One count from the start and two from the frames.
    EXPECT_EQ(counter, 3);
}

// A component's routines are found through the component itself: whichever of them ended before
// (the first started, one between, the last), deactivating its object ends the rest and leaves
// another object's routines running.
TEST_F(RoutinesTest, DeactivationEndsEveryRoutineOfTheObjectAndNoOther) {
    // The value -1 stops none beforehand; 0 to 2 stop the first, middle or last of the three.
    for (int stoppedFirst : {-1, 0, 1, 2}) {
        SCOPED_TRACE(stoppedFirst);
        GameObject* other = GameObject::Create("Other");
        auto* neighbour = other->AddComponent<Runner>();
        int counters[4] = {};
        RoutineHandle mine[3];
        RoutineHandle theirs = neighbour->StartRoutine(neighbour->Steps(&counters[3]));
        for (int i = 0; i < 3; ++i) mine[i] = runner->StartRoutine(runner->Steps(&counters[i]));
        if (stoppedFirst >= 0) runner->StopRoutine(mine[stoppedFirst]);
        RunFrames(1);
        go->SetActive(false);
        for (const RoutineHandle& h : mine) EXPECT_FALSE(h.IsRunning());
        EXPECT_TRUE(theirs.IsRunning());
        EXPECT_EQ(RoutineScheduler::RunningCount(), 1);
        RunFrames(2);
        // The start, the one frame before deactivation and the two after it make four.
        EXPECT_EQ(counters[3], 4);
        // The next pass reuses the same go and runner, so the object must be active again; the
        // neighbour is made anew each time.
        go->SetActive(true);
        GameObject::DestroyImmediate(other);
        EXPECT_EQ(RoutineScheduler::RunningCount(), 0);
    }
}
