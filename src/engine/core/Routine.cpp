#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <queue>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

enum class WaitKind { None, ScaledTime, RealTime, Frame, Condition };
constexpr uint32_t kNoSlot = UINT32_MAX;

struct Entry {
    Routine::CoHandle co;
    Handle<Component> owner;
    uint64_t id = 0;
    WaitKind kind = WaitKind::None;
    double due = 0;          // when the wait falls due (scaled or real seconds)
    double orderKey = 0;     // scaled time used to order resumes within a frame
    int64_t minFrame = 0;    // never resumes before this frame
    uint64_t waitSerial = 0; // tells heap entries of an older wait apart from the current one
    std::function<bool()> condition;
    // The slots of the other routines of the same owner (a list through its entries).
    uint32_t prevOwned = kNoSlot;
    uint32_t nextOwned = kNoSlot;
    bool running = false;
    bool killed = false;
};

struct HeapItem {
    double due;
    uint64_t id;
    uint64_t serial;
    bool operator>(const HeapItem& o) const { return due != o.due ? due > o.due : id > o.id; }
};
using MinHeap = std::priority_queue<HeapItem, std::vector<HeapItem>, std::greater<HeapItem>>;

// Waits on one clock. Most waits are a frame or two long (attack and flight clocks): those go to
// a short list scanned in full every frame, which costs less than a heap's sifting; longer waits
// go to the heap. Either way a wait resumes exactly when it falls due, so the split never shows.
constexpr double kSoonSeconds = 0.25;
struct TimerQueue {
    MinHeap heap;
    std::vector<HeapItem> soon;
    void Push(const HeapItem& item, double now) {
        if (item.due - now <= kSoonSeconds)
            soon.push_back(item);
        else
            heap.push(item);
    }
};

// A routine's id carries the slot of its entry in the low bits, so a lookup is an index and a
// compare; the high bits count starts, so ids still grow with start order and a slot reused by a
// later routine never answers for an ended one.
constexpr int kSlotBits = 24;
constexpr uint64_t kSlotMask = (uint64_t{1} << kSlotBits) - 1;

struct State {
    std::vector<std::unique_ptr<Entry>> slots;  // null where free
    std::vector<uint32_t> freeSlots;
    int running = 0;
    TimerQueue scaledWaits;
    TimerQueue realWaits;
    std::vector<uint64_t> frameWaits;
    std::vector<uint64_t> conditionWaits;
    std::vector<uint64_t> listSpare;  // the kept half of a waiting list, reused every frame
    uint64_t nextStart = 0;
    uint64_t nextSerial = 0;
};

State& S() {
    static State s;
    return s;
}

Entry* Find(uint64_t id) {
    auto& slots = S().slots;
    const uint64_t slot = id & kSlotMask;
    if (slot >= slots.size()) return nullptr;
    Entry* e = slots[slot].get();
    return e && e->id == id ? e : nullptr;
}

// Takes a free slot for a new routine and makes its id.
Entry* NewEntry() {
    State& s = S();
    uint32_t slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    auto entry = std::make_unique<Entry>();
    entry->id = (++s.nextStart << kSlotBits) | slot;
    Entry* e = entry.get();
    s.slots[slot] = std::move(entry);
    ++s.running;
    return e;
}

void Erase(uint64_t id) {
    State& s = S();
    if (!Find(id)) return;
    const uint64_t slot = id & kSlotMask;
    std::unique_ptr<Entry> entry = std::move(s.slots[slot]);
    s.freeSlots.push_back(static_cast<uint32_t>(slot));
    --s.running;
    Component* owner = entry->owner.get();
    if (entry->nextOwned != kNoSlot) s.slots[entry->nextOwned]->prevOwned = entry->prevOwned;
    if (entry->prevOwned != kNoSlot)
        s.slots[entry->prevOwned]->nextOwned = entry->nextOwned;
    else if (owner)
        RoutineScheduler::SetFirstOwned(owner, entry->nextOwned);
    if (owner) RoutineScheduler::AddOwnedCount(owner, -1);
    if (entry->co) entry->co.destroy();
}

// Ids of every routine, in start order.
std::vector<uint64_t> AllIds(const Component* ownedBy, bool anyOwner) {
    std::vector<uint64_t> ids;
    for (auto& e : S().slots)
        if (e && (anyOwner || e->owner.get() == ownedBy)) ids.push_back(e->id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// After a resume: a finished or stopped routine is freed, anything else waits on.
void Settle(Entry* e) {
    e->running = false;
    if (e->killed || e->co.done()) Erase(e->id);
}

void Resume(Entry* e) {
    e->running = true;
    e->kind = WaitKind::None;
    e->co.resume();
    Settle(e);
}

Entry* BeginWait(uint64_t id, WaitKind kind) {
    Entry* e = Find(id);
    if (!e) return nullptr;
    e->kind = kind;
    e->minFrame = Time::frameCount() + 1;
    e->waitSerial = ++S().nextSerial;
    e->orderKey = Time::timeAsDouble();
    return e;
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("Routine ended by an exception: ") + ex.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

bool RoutineHandle::IsRunning() const { return routineId != 0 && RoutineScheduler::IsRunning(routineId); }

void WaitSeconds::await_suspend(Routine::CoHandle h) const {
    RoutineScheduler::WaitUntilTime(h.promise().id, Time::timeAsDouble() + seconds);
}
void WaitRealSeconds::await_suspend(Routine::CoHandle h) const {
    RoutineScheduler::WaitUntilRealTime(h.promise().id, Time::realtimeAsDouble() + seconds);
}
void NextStep::await_suspend(Routine::CoHandle h) const { RoutineScheduler::WaitNextFrame(h.promise().id); }
void WaitUntil::await_suspend(Routine::CoHandle h) { RoutineScheduler::WaitCondition(h.promise().id, condition); }
void WaitRoutine::await_suspend(Routine::CoHandle h) const {
    RoutineHandle target = other;
    RoutineScheduler::WaitCondition(h.promise().id, [target] { return !target.IsRunning(); });
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::CoHandle co = routine.Release();
    if (!co) return {};
    if (!owner || !owner->IsAlive() || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::Warning("Routine not started: " +
                     (owner && owner->gameObject() ? "object '" + owner->gameObject()->name() + "' is inactive"
                                                   : std::string("its component is gone")));
        co.destroy();
        return {};
    }
    Entry* e = NewEntry();
    e->co = co;
    e->owner = owner;
    co.promise().id = e->id;
    AddOwnedCount(owner, 1);
    const auto slot = static_cast<uint32_t>(e->id & kSlotMask);
    e->nextOwned = owner->firstRoutineSlot;
    if (e->nextOwned != kNoSlot) S().slots[e->nextOwned]->prevOwned = slot;
    owner->firstRoutineSlot = slot;
    const uint64_t id = e->id;
    Resume(e);
    return RoutineHandle(id);
}

void RoutineScheduler::Stop(uint64_t id) {
    Entry* e = Find(id);
    if (!e) return;
    // A routine stopped from inside itself is freed once it suspends.
    if (e->running)
        e->killed = true;
    else
        Erase(id);
}

void RoutineScheduler::AddOwnedCount(Component* owner, int delta) { owner->routineCount += delta; }
void RoutineScheduler::SetFirstOwned(Component* owner, uint32_t slot) { owner->firstRoutineSlot = slot; }

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
    if (!owner || owner->routineCount == 0) return;
    // Called for every component that goes inactive (a pooled shuriken, many a frame): a live
    // owner's routines are the list through their entries that starts at the owner.
    if (!owner->IsAlive()) {
        for (uint64_t id : AllIds(owner, false)) Stop(id);
        return;
    }
    std::vector<uint64_t> ids;
    auto& slots = S().slots;
    for (uint32_t slot = owner->firstRoutineSlot; slot != kNoSlot; slot = slots[slot]->nextOwned)
        ids.push_back(slots[slot]->id);
    std::sort(ids.begin(), ids.end());
    for (uint64_t id : ids) Stop(id);
}

bool RoutineScheduler::IsRunning(uint64_t id) {
    Entry* e = Find(id);
    return e && !e->killed;
}

int RoutineScheduler::RunningCount() { return S().running; }

void RoutineScheduler::WaitUntilTime(uint64_t id, double scaledDue) {
    if (Entry* e = BeginWait(id, WaitKind::ScaledTime)) {
        e->due = scaledDue;
        e->orderKey = scaledDue;
        S().scaledWaits.Push({scaledDue, id, e->waitSerial}, Time::timeAsDouble());
    }
}

void RoutineScheduler::WaitUntilRealTime(uint64_t id, double realDue) {
    if (Entry* e = BeginWait(id, WaitKind::RealTime)) {
        e->due = realDue;
        S().realWaits.Push({realDue, id, e->waitSerial}, Time::realtimeAsDouble());
    }
}

void RoutineScheduler::WaitNextFrame(uint64_t id) {
    if (BeginWait(id, WaitKind::Frame)) S().frameWaits.push_back(id);
}

void RoutineScheduler::WaitCondition(uint64_t id, std::function<bool()> condition) {
    if (Entry* e = BeginWait(id, WaitKind::Condition)) {
        e->condition = std::move(condition);
        S().conditionWaits.push_back(id);
    }
}

namespace {

struct DueItem {
    double key;
    uint64_t id;
    uint64_t serial;
};

void PopDue(TimerQueue& queue, double now, WaitKind kind, int64_t frame, std::vector<DueItem>& due) {
    // The short list, compacted in place.
    size_t kept = 0;
    for (const HeapItem& item : queue.soon) {
        Entry* e = Find(item.id);
        if (!e || e->waitSerial != item.serial || e->kind != kind) continue;  // stale
        if (item.due <= now && e->minFrame <= frame)
            due.push_back({e->orderKey, item.id, item.serial});
        else
            queue.soon[kept++] = item;
    }
    queue.soon.resize(kept);
    MinHeap& heap = queue.heap;
    std::vector<HeapItem> notYet;  // due by the clock but suspended during this very frame
    while (!heap.empty() && heap.top().due <= now) {
        HeapItem item = heap.top();
        heap.pop();
        Entry* e = Find(item.id);
        if (!e || e->waitSerial != item.serial || e->kind != kind) continue;  // stale
        if (e->minFrame > frame) {
            notYet.push_back(item);
            continue;
        }
        due.push_back({e->orderKey, item.id, item.serial});
    }
    for (auto& item : notYet) heap.push(item);
}

void TakeListed(std::vector<uint64_t>& list, WaitKind kind, int64_t frame, bool testCondition,
                std::vector<DueItem>& due) {
    if (list.empty()) return;
    std::vector<uint64_t> keep;
    keep.swap(S().listSpare);
    keep.clear();
    for (uint64_t id : list) {
        Entry* e = Find(id);
        if (!e || e->kind != kind) continue;
        if (e->minFrame > frame || (testCondition && !(e->condition && e->condition()))) {
            keep.push_back(id);
            continue;
        }
        due.push_back({e->orderKey, id, e->waitSerial});
    }
    list.swap(keep);
    keep.clear();
    S().listSpare.swap(keep);
}

}  // namespace

void RoutineScheduler::ResumeDue() {
    State& s = S();
    const int64_t frame = Time::frameCount();
    // Kept from frame to frame; a frame run from inside a routine finds it taken and makes its own.
    static std::vector<DueItem> spare;
    std::vector<DueItem> due;
    due.swap(spare);
    due.clear();
    PopDue(s.scaledWaits, Time::timeAsDouble(), WaitKind::ScaledTime, frame, due);
    PopDue(s.realWaits, Time::realtimeAsDouble(), WaitKind::RealTime, frame, due);
    TakeListed(s.frameWaits, WaitKind::Frame, frame, false, due);
    TakeListed(s.conditionWaits, WaitKind::Condition, frame, true, due);
    // Ids grow with start order, so they break ties between routines due at the same moment.
    std::sort(due.begin(), due.end(),
              [](const DueItem& a, const DueItem& b) { return a.key != b.key ? a.key < b.key : a.id < b.id; });
    for (const DueItem& d : due) {
        Entry* e = Find(d.id);
        // Stopped, or made to wait anew, by a routine that resumed before it in this frame.
        if (!e || e->killed || e->waitSerial != d.serial) continue;
        Component* owner = e->owner.get();
        if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
            Erase(d.id);
            continue;
        }
        e->condition = nullptr;
        Resume(e);
    }
    due.clear();
    spare.swap(due);
}

void RoutineScheduler::Clear() {
    State& s = S();
    for (uint64_t id : AllIds(nullptr, true)) Stop(id);
    s.scaledWaits = TimerQueue();
    s.realWaits = TimerQueue();
    s.frameWaits.clear();
    s.conditionWaits.clear();
}

}  // namespace engine
