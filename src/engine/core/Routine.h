// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Seed::Grow() { co_await WaitSeconds(1.5f); Hatch(); }
//   seedRoutine = StartRoutine(Grow());
//
// A routine runs at once until its first wait, then resumes at frame boundaries in the order its
// waits fell due (ties by start order). It ends when it returns, when stopped through its handle,
// or when its component's object is destroyed or deactivated.
//
// g++ 12 runs the destructor of an aggregate awaiter with a non-trivially destructible member
// twice: every awaiter below has a user-declared constructor.
#pragma once

#include "engine/core/Coroutine.h"
#include <cstdint>
#include <functional>

namespace engine {

class Component;

class Routine {
public:
    struct promise_type {
        uint64_t id = 0;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    // Hands the coroutine frame to the scheduler.
    CoHandle Release() {
        CoHandle h = handle;
        handle = nullptr;
        return h;
    }

private:
    explicit Routine(CoHandle h) : handle(h) {}
    CoHandle handle;
};

// Identifies a started routine; reads as not running once it has ended for any reason.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : routineId(id) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    uint64_t id() const { return routineId; }
    void Reset() { routineId = 0; }

private:
    uint64_t routineId = 0;
};

// Resume once this many scaled seconds have passed (at the earliest in the next frame).
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
    float seconds;
};

// As WaitSeconds, in unscaled time.
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
    float seconds;
};

// Resume in the next frame.
struct NextStep {
    NextStep() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
};

// Resume in the first frame where the condition holds (checked once a frame).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> test) : condition(std::move(test)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::CoHandle h);
    void await_resume() const noexcept {}
    std::function<bool()> condition;
};

// Resume once another routine has ended.
struct WaitRoutine {
    explicit WaitRoutine(RoutineHandle routine) : other(routine) {}
    bool await_ready() const { return !other.IsRunning(); }
    void await_suspend(Routine::CoHandle h) const;
    void await_resume() const noexcept {}
    RoutineHandle other;
};

class RoutineScheduler {
public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(uint64_t id);
    static void StopAllOwnedBy(const Component* owner);
    static bool IsRunning(uint64_t id);
    // Resumes every routine due in this frame; called once a frame by the loop.
    static void ResumeDue();
    static int RunningCount();
    // Ends every routine (tests, shutdown).
    static void Clear();

    // Used by the awaiters.
    static void WaitUntilTime(uint64_t id, double scaledDue);
    static void WaitUntilRealTime(uint64_t id, double realDue);
    static void WaitNextFrame(uint64_t id);
    static void WaitCondition(uint64_t id, std::function<bool()> condition);
    // Keeps the owner's count of routines, which lets deactivation skip the search when it is 0.
    static void AddOwnedCount(Component* owner, int delta);
    // Keeps where the list of the owner's routines starts.
    static void SetFirstOwned(Component* owner, uint32_t slot);
};

}  // namespace engine
