// One frame of the loop with 1,000 objects that update and 1,000 routines waiting.
#include <benchmark/benchmark.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Mover : public Component {
public:
    void Update() override {
        Vector3 p = transform()->localPosition();
        p.x += 0.001f;
        if (p.x > 5) p.x = -5;
        transform()->SetLocalPosition(p);
    }
    Routine Tick(float every) {
        for (;;) {
            co_await WaitSeconds(every);
            ++ticks;
        }
    }
    int ticks = 0;
};

void BM_FrameWith1000ObjectsAnd1000Routines(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    auto* field = GameObject::Create("Field");
    for (int i = 0; i < 1000; ++i) {
        auto* go = GameObject::Create("Obj" + std::to_string(i), field->transform());
        auto* m = go->AddComponent<Mover>();
        // Spread the due times so that a few routines resume in every frame, as attack clocks do.
        m->StartRoutine(m->Tick(0.5f + static_cast<float>(i % 97) * 0.01f));
    }
    App::Frame(1.0f / 60);
    for (auto _ : state) App::Frame(1.0f / 60);
    state.counters["routines"] = RoutineScheduler::RunningCount();
    App::Shutdown();
}
BENCHMARK(BM_FrameWith1000ObjectsAnd1000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
