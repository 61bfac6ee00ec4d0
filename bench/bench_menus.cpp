// The menus with every shipped row: the claimable-achievement recount (it runs on every record
// save, so on every kill), a kill's record save with that recount, and building then opening the
// shop, the achievement list and the book.
#include <benchmark/benchmark.h>

#include <vector>

#include "GameBenchMain.h"
#include "battle/GameManager.h"
#include "content/Content.h"
#include "content/SceneValues.h"
#include "engine/core/App.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "skills/AchieveManager.h"
#include "ui/UIManager.h"
#include "ui/UI_ItemAchieve.h"
#include "ui/UI_ItemBook.h"
#include "ui/UI_ItemShop.h"
#include "ui/UI_PopupAchieve.h"
#include "ui/UI_PopupBook.h"
#include "ui/UI_PopupShop.h"
#include "ui/UI_ScrollAchieve.h"
#include "ui/UI_ScrollBook.h"
#include "ui/UI_ScrollShop.h"

namespace {

void LoadScene() {
    // The scene is loaded once and shared: the library calls each benchmark body several times,
    // and a later call finds the popup and returns. Whatever one benchmark changes in the scene is
    // therefore still there for the next.
    if (UIManager::IsInstance() && UIManager::instance()->PopupShop) return;
    // The store is emptied before the load, so that the scene comes up without values from an
    // earlier run.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    engine::SceneManager::LoadSceneNow(content::scene::kGameScene);
    for (int i = 0; i < 3; ++i) engine::App::Frame(1.0f / 60.0f);
}

template <class Row>
void Drop(std::vector<engine::Handle<Row>>& rows) {
    for (auto& r : rows)
        if (r) engine::GameObject::DestroyImmediate(r->gameObject());
    // Destroying the objects leaves their handles in the vector, so it is emptied as well before
    // the caller builds the rows anew.
    rows.clear();
}

// Gives null for an empty handle. The benchmarks use the result unchecked, so LoadScene has to
// come first.
template <class Popup>
Popup* PopupOn(const engine::Handle<engine::GameObject>& go) {
    return go ? go->GetComponent<Popup>() : nullptr;
}

void BM_ClaimableAchievementRecount(benchmark::State& state) {
    LoadScene();
    int count = 0;
    // The sum goes through DoNotOptimize so that the compiler cannot drop the calls.
    for (auto _ : state) benchmark::DoNotOptimize(count += UI_PopupAchieve::GetEnableCount());
}
BENCHMARK(BM_ClaimableAchievementRecount);

void BM_KillRecordSaveWithRecount(benchmark::State& state) {
    LoadScene();
    for (auto _ : state) AchieveManager::instance()->UpdateAchieveRecord(AchieveDef::EnemyKillAll, 0, 1);
}
BENCHMARK(BM_KillRecordSaveWithRecount)->Unit(benchmark::kMicrosecond);

void BM_BuildAndOpenShop(benchmark::State& state) {
    LoadScene();
    auto* popup = PopupOn<UI_PopupShop>(UIManager::instance()->PopupShop);
    for (auto _ : state) {
        // Dropping the previous rows falls inside the timed loop, so the figure covers tearing the
        // list down as well as building and refreshing it.
        Drop(popup->ScrollContents->itemList);
        popup->Init();
        popup->ScrollContents->RefreshItem();
    }
    state.counters["rows"] = static_cast<double>(popup->ScrollContents->itemList.size());
}
BENCHMARK(BM_BuildAndOpenShop)->Unit(benchmark::kMicrosecond);

void BM_BuildAndOpenAchievements(benchmark::State& state) {
    LoadScene();
    auto* popup = PopupOn<UI_PopupAchieve>(UIManager::instance()->PopupAchieve);
    for (auto _ : state) {
        Drop(popup->ScrollContents->itemList);
        popup->Init();
        popup->ScrollContents->RefreshItem();
    }
    // Read after the loop, so it counts the rows of the last build and shows how many the time
    // stands for.
    state.counters["rows"] = static_cast<double>(popup->ScrollContents->itemList.size());
}
BENCHMARK(BM_BuildAndOpenAchievements)->Unit(benchmark::kMicrosecond);

void BM_BuildAndOpenBook(benchmark::State& state) {
    LoadScene();
    auto* popup = PopupOn<UI_PopupBook>(UIManager::instance()->PopupBook);
    for (auto _ : state) {
        // The book keeps ninjas and enemies in separate lists; both are emptied so that each pass
        // starts without rows, and the entries counter adds the two up.
        Drop(popup->ScrollContents->itemListNinja);
        Drop(popup->ScrollContents->itemListEnemy);
        popup->Init();
        popup->Open();
    }
    state.counters["entries"] = static_cast<double>(popup->ScrollContents->itemListNinja.size() +
                                                    popup->ScrollContents->itemListEnemy.size());
}
BENCHMARK(BM_BuildAndOpenBook)->Unit(benchmark::kMicrosecond);

}  // namespace

// The shared main registers the content before any benchmark loads the scene, and shuts the app
// down after the last one, which is why no benchmark here takes the scene down itself.
int main(int argc, char** argv) { return RunGameBenchmarks(argc, argv, "menus"); }
