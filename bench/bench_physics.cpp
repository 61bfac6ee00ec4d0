// One frame's physics work on a busy field: 200 shurikens moved by their transforms, 10 enemies.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/App.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class HitCounter : public Component {
public:
    int hits = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++hits; }
};

void BM_PhysicsStep200Triggers10Targets(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    auto* physics = static_cast<Physics2D*>(App::AddSubsystem(std::make_unique<Physics2D>()));
    std::vector<Transform*> shurikens;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Shuriken");
        go->SetTag("Weapon");
        // Twenty lanes of ten, half a unit apart: a shuriken touches the enemies, not its neighbours.
        go->transform()->SetPosition({-5.0f + 0.55f * static_cast<float>(i % 20), -4.5f + 0.9f * static_cast<float>(i / 20), 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = {0.35f, 0.35f};
        box->isTrigger = true;
        shurikens.push_back(go->transform());
    }
    HitCounter* counter = nullptr;
    for (int i = 0; i < 10; ++i) {
        GameObject* go = GameObject::Create("Enemy");
        go->transform()->SetPosition({3.0f, -4.0f + 0.9f * static_cast<float>(i), 0});
        auto* circle = go->AddComponent<CircleCollider2D>();
        circle->radius = 0.5f;
        circle->isTrigger = true;
        counter = go->AddComponent<HitCounter>();
    }
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        // Every shuriken flies right at 5 units a second and wraps round, so contacts keep beginning.
        for (Transform* t : shurikens) {
            Vector3 p = t->position();
            p.x += 5 * dt;
            if (p.x > 6) p.x -= 11;
            t->SetPosition(p);
        }
        physics->Step(dt);
    }
    benchmark::DoNotOptimize(counter->hits);
    state.counters["shapes"] = physics->ShapeCount();
    App::Shutdown();
}
BENCHMARK(BM_PhysicsStep200Triggers10Targets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
