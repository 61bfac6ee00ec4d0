// The HUD's upgrade bookkeeping on the real game scene: the recount after a gain, which runs on
// every kill (the badge and all thirteen kinds' rows), and opening the upgrade popup with every row
// built and refreshed.
#include <benchmark/benchmark.h>

#include "GameBenchMain.h"
#include "content/Content.h"
#include "content/SceneValues.h"
#include "engine/core/App.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "battle/GameManager.h"
#include "save/ResManager.h"
#include "ui/UIManager.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

void Run(float seconds) {
    for (float t = 0; t < seconds; t += kStep) engine::App::Frame(kStep);
}

// A game in play with enough gold for some upgrades and not for others.
UIManager* Playing() {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    engine::SceneManager::LoadSceneNow(content::scene::kGameScene);
    Run(1.7f);
    UIManager::instance()->GameStart();
    Run(1.05f);
    ResManager::instance()->AddRes(ResManager::kGold, 700);
    return UIManager::instance();
}

void BM_UpgradeRefreshAfterAGain(benchmark::State& state) {
    UIManager* ui = Playing();
    for (auto _ : state) ui->SetUpgradeEnableRefresh();
    state.counters["badge"] = std::stoi(ui->UpgradeCountText->text);
}
BENCHMARK(BM_UpgradeRefreshAfterAGain)->Unit(benchmark::kMicrosecond);

void BM_OpenUpgradePopup(benchmark::State& state) {
    UIManager* ui = Playing();
    for (auto _ : state) {
        ui->OnUpgrade();  // shows it and refreshes every row
        state.PauseTiming();
        ui->ClosePopup();
        Run(0.3f);  // the close clip ends and the popup goes
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenUpgradePopup)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunGameBenchmarks(argc, argv, "hud"); }
