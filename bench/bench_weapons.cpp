// Shurikens and the field grid under load: a whole frame with 200 pooled shurikens in flight against
// five enemies (flight, off-screen release, hits and re-throws included), and the creation position
// of a ninja on a crowded field.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/GameManager.h"
#include "battle/RespawnArea.h"
#include "battle/Weapon.h"
#include "battle/WeaponManager.h"
#include "content/FieldContent.h"
#include "content/SceneValues.h"
#include "content/WeaponContent.h"
#include "data/CSVReader.h"
#include "data/DataManager.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "presentation/SoundManager.h"
#include "ui/UIManager.h"

namespace {

using engine::GameObject;
namespace scene = content::scene;

// A fixed step gives each frame the same simulated time, however fast the machine runs the
// benchmark.
constexpr float kStep = 1.0f / 60.0f;

// Takes the place of an enemy: the physics trigger callback counts the hit and ends the shuriken
// that made it. The "Weapon" tag is taken to mean that the object has a Weapon component, because
// the pointer is used without a check.
class EnemyStandIn : public engine::Component {
public:
    int hits = 0;
    void OnTriggerEnter2D(engine::Collider2D* other) override {
        if (!other->gameObject()->CompareTag("Weapon")) return;
        ++hits;
        other->gameObject()->GetComponent<Weapon>()->Die();
    }
};

// A controller that stays in its loading state (its data folder is empty), then the shipped tables.
void BringUpField() {
    // mkdtemp writes the folder's name over the X's and returns this same buffer, so the pattern
    // must be a writable array that lives as long as `empty` is used.
    char pattern[] = "/tmp/sr-bench-weapons-XXXXXX";
    const char* empty = mkdtemp(pattern);
    engine::Application::SetDataPath(empty ? empty : "/nonexistent");
    GameObject::Create("UIManager")->AddComponent<UIManager>();
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    // The folder may go only after GameManager has been added while the data path pointed at it.
    if (empty) std::filesystem::remove_all(empty);
    // The instance is dropped before the path changes, so the load below starts from a new
    // DataManager and reads the shipped folder.
    DataManager::ResetInstanceForTests();
    engine::Application::SetDataPath(SR_SOURCE_ASSETS);
    // With no callback passed, the caller learns the outcome from IsLoaded().
    DataManager::instance()->LoadGameTable(nullptr);
    content::RegisterWeaponContent();
    SoundManager::instance();
    WeaponManager::instance()->Init();
}

// The benchmark library may call a benchmark function several times to settle its iteration count,
// and again for each argument. BringUpField must therefore find no singleton left over, which is
// why the early exit on a failed load runs this as well.
void TearDownField() {
    WeaponManager::ResetInstanceForTests();
    engine::App::Shutdown();
    engine::World::Reset();
    engine::Resources::Clear();
    GameManager::ResetForTests();
    UIManager::ResetForTests();
    SoundManager::ResetForTests();
    DataManager::ResetInstanceForTests();
    CSVReader::ResetForTests();
}

void BM_FrameWith200ShurikensInFlight(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    // Arg 0 leaves the physics out: what the shurikens' own flight and pooling cost.
    const bool physics = state.range(0) != 0;
    if (physics) engine::App::AddSubsystem(std::make_unique<engine::Physics2D>());
    BringUpField();
    if (!DataManager::instance()->IsLoaded()) {
        state.SkipWithError("the shipped tables did not load");
        TearDownField();
        return;
    }
    EnemyStandIn* enemy = nullptr;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = GameObject::Create("Enemy");
        // The five boxes zigzag upwards: i = 3 stands at x = 2.5 + 0.6 = 3.1 and y = -2.0 + 4.2 =
        // 2.2.
        go->transform()->SetPosition({2.5f + 0.6f * static_cast<float>(i % 2), -2.0f + 1.4f * static_cast<float>(i), 0});
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->isTrigger = true;
        box->size = {0.9f, 1.2f};
        enemy = go->AddComponent<EnemyStandIn>();
    }
    WeaponManager* manager = WeaponManager::instance();
    // The fixed seed repeats the same sequence of starting positions in every run.
    engine::Random::InitState(7);
    // Counts throws over the whole run; the kind, the height and the last Throw argument all
    // follow from it.
    int lane = 0;
    auto refill = [&] {
        // Ninjas of every kind keep 200 in the air; half the lanes pass the enemies, half miss them.
        while (manager->weaponList.size() < 200) {
            // Kinds run from 1 to kShurikenKindCount and start again. Names have two digits: kind
            // 3 asks for "Shuriken_03", kind 12 for "Shuriken_12".
            const int kind = 1 + lane % content::kShurikenKindCount;
            GameObject* go = manager->GetWeapon("Shuriken_" + std::string(kind < 10 ? "0" : "") + std::to_string(kind));
            // Without this exit a null weapon would be used below; the loop itself ends only when
            // weaponList reaches 200.
            if (!go) break;
            go->SetActive(true);
            // Forty heights 0.2 apart, used in turn: lane 45 gives 45 % 40 = 5, so 1.0 above
            // kNinjaMinY.
            const float y = scene::kNinjaMinY + static_cast<float>(lane % 40) * 0.2f;
            const float x = engine::Random::Range(scene::kNinjaMinX, 9.0f);
            go->GetComponent<Weapon>()->Throw(nullptr, {x, y, 0}, {5, 0.1f, 0}, 10, lane % 7 == 0);
            ++lane;
        }
    };
    refill();
    for (int i = 0; i < 30; ++i) engine::App::Frame(kStep);  // first shows and their sound slots
    for (auto _ : state) {
        // Topping up is inside the timed loop, so the cost of re-throwing is part of the frame's
        // figure.
        refill();
        engine::App::Frame(kStep);
    }
    benchmark::DoNotOptimize(enemy->hits);
    state.counters["in_flight"] = static_cast<double>(manager->weaponList.size());
    // kIsRate divides the count by the run's time, so the report shows throws per second.
    state.counters["throws"] = benchmark::Counter(static_cast<double>(lane), benchmark::Counter::kIsRate);
    TearDownField();
}
BENCHMARK(BM_FrameWith200ShurikensInFlight)->ArgName("physics")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_NinjaCreatePosOnACrowdedField(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    auto* area = content::BuildRespawnArea();
    area->InitRespawnArea();
    const int crowd = static_cast<int>(state.range(0));
    // Ids 1 to crowd are placed first and stay. Each timed pass then adds one new id and removes
    // it again, so the crowd is the same size for every measurement; with crowd = 24 the first
    // timed id is 25.
    for (int id = 1; id <= crowd; ++id) area->GetNinjaCreatePos(id);
    int id = crowd + 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(area->GetNinjaCreatePos(id));
        area->RemoveNinja(id);
        ++id;
    }
    RespawnArea::ResetForTests();
    engine::World::Reset();
}
BENCHMARK(BM_NinjaCreatePosOnACrowdedField)->Arg(0)->Arg(24)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
