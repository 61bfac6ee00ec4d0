// The battle frame of bench_battle.cpp in the browser: the same crowded field (100 hatched ninjas
// attacking the five enemies of the first wave, about 200 shurikens in flight, a third under the
// speed skill), then frames of logic timed with the page's clock. The page reads the result from
// window.srBench; scripts/web/bench_web.py compares it with the native benchmark of the same run.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../BattleField.h"
#include "battle/Enemy.h"
#include "battle/EnemyManager.h"
#include "battle/GameManager.h"
#include "battle/Ninja.h"
#include "battle/WeaponManager.h"
#include "content/Content.h"
#include "content/SceneValues.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "ui/UIManager.h"

namespace {

using namespace battle_field;

// The field, then frames until the stream of shurikens is steady.
void Prepare() {
    battle_field::BringUpField("/tmp/bench");
    Run(4.0f);
}

EM_JS(void, Report, (double usPerFrame, int ninjas, int enemies, double shurikens), {
    window.srBench = {usPerFrame: usPerFrame, ninjas: ninjas, enemies: enemies, shurikens: shurikens};
});

}  // namespace

int main() {
    engine::Log::SetStderrEnabled(false);
    Prepare();
    // Rounds of 200 frames; the median round, as a benchmark's repetitions would give.
    std::vector<double> rounds;
    double shurikens = 0;
    for (int r = 0; r < 9; ++r) {
        const double start = emscripten_get_now();
        for (int i = 0; i < 200; ++i) {
            engine::App::Frame(kStep);
            shurikens += static_cast<double>(WeaponManager::instance()->weaponList.size());
        }
        rounds.push_back((emscripten_get_now() - start) * 1000.0 / 200.0);
    }
    std::sort(rounds.begin(), rounds.end());
    Report(rounds[rounds.size() / 2], GameManager::instance()->GetNinjaCount(),
           static_cast<int>(EnemyManager::instance()->Enemies().size()), shurikens / (9 * 200));
    return 0;
}
