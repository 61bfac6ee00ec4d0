#include "app/Invariants.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator counts what the game holds apart from what the sanitizer keeps.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_heap_size();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

#include "content/BotContent.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace app {

namespace {

constexpr double kCheckEverySeconds = 60.0;
// Counts may rise while the field fills and the waves grow; past the first simulated hour they
// must stay near the highest value seen in it.
constexpr double kWarmUpSeconds = 3600.0;
constexpr double kPlateauFactor = 1.5;
constexpr int kPlateauSlack = 200;

// The heap as the allocator sees it: bytes the game has allocated and not freed, and bytes the
// allocator holds for it (free lists, arenas, the sanitizer's quarantine). Resident memory can grow
// while the first stays flat: that growth is the allocator's, not a leak.
struct Heap {
    long long liveKb = 0;
    long long heldKb = 0;
};

Heap SampleHeap() {
    Heap h;
#if defined(__SANITIZE_ADDRESS__)
    h.liveKb = static_cast<long long>(__sanitizer_get_current_allocated_bytes() / 1024);
    h.heldKb = static_cast<long long>(__sanitizer_get_heap_size() / 1024);
#elif defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    h.liveKb = static_cast<long long>((m.uordblks + m.hblkhd) / 1024);
    h.heldKb = static_cast<long long>((m.arena + m.hblkhd) / 1024);
#endif
    return h;
}

struct Counts {
    int objects = 0;
    int components = 0;
    int routines = 0;
    int pooled = 0;
};

class InvariantWatch : public engine::Subsystem {
public:
    explicit InvariantWatch(const std::string& target) {
        if (target != "1") {
            samples.open(target, std::ios::trunc);
            samples << "game_seconds,objects,components,routines,pooled,gold,diamond,ninjas,ninja_max,broken,heap_live_kb,heap_held_kb\n";
        }
    }
    const char* Name() const override { return "Invariants"; }

    void Step(float) override {
        const double now = engine::Time::timeAsDouble();
        if (now < next) return;
        next = now + kCheckEverySeconds;
        Check(now);
    }

    void Shutdown() override {
        engine::Log::Info("Invariants: " + std::to_string(checks) + " checks, " + std::to_string(broken) +
                          " broken, last at " + std::to_string(static_cast<long long>(last)) + " game seconds");
    }

private:
    void Break(double now, const std::string& what) {
        ++broken;
        engine::Log::Error("Invariant broken at " + std::to_string(static_cast<long long>(now)) + " s: " + what);
    }

    void Plateau(double now, const char* what, int value, int& warmUpMax) {
        if (now <= kWarmUpSeconds) {
            warmUpMax = std::max(warmUpMax, value);
        } else if (value > warmUpMax * kPlateauFactor + kPlateauSlack) {
            Break(now, std::string(what) + " grew to " + std::to_string(value) + " past the first hour's " +
                           std::to_string(warmUpMax));
        }
    }

    void Check(double now) {
        ++checks;
        last = now;
        Counts c;
        c.objects = engine::World::ObjectCount();
        c.components = engine::World::ComponentCount();
        c.routines = engine::RoutineScheduler::RunningCount();
        const content::GameSample game = content::SampleGame();
        c.pooled = game.pooled;
        Plateau(now, "the object count", c.objects, maxSeen.objects);
        Plateau(now, "the component count", c.components, maxSeen.components);
        Plateau(now, "the routine count", c.routines, maxSeen.routines);
        Plateau(now, "the idle pool", c.pooled, maxSeen.pooled);
        for (const std::string& fact : content::GameInvariantViolations()) Break(now, fact);
        if (samples.is_open()) {
            const Heap heap = SampleHeap();
            samples << static_cast<long long>(now) << ',' << c.objects << ',' << c.components << ',' << c.routines << ','
                    << c.pooled << ',' << game.gold << ',' << game.diamond << ',' << game.ninjas << ','
                    << game.ninjaMax << ',' << broken << ',' << heap.liveKb << ',' << heap.heldKb << '\n';
            samples.flush();
        }
    }

    std::ofstream samples;
    double next = kCheckEverySeconds;
    double last = 0;
    int checks = 0;
    int broken = 0;
    Counts maxSeen;
};

}  // namespace

std::unique_ptr<engine::Subsystem> MakeInvariantWatch() {
    const char* target = std::getenv("SR_INVARIANTS");
    if (!target || !*target) return nullptr;
    return std::make_unique<InvariantWatch>(target);
}

}  // namespace app
