/*
 * Lays out list rows, looks up texts in the player's language and runs the countdown that list
 * rows share. PlaceCell and FitList must be given the same Grid, or the list's height will not
 * match its cells. The functions keep no state of their own; CoolDown works on a field that its
 * caller owns.
 */
#include "ui/UI_ListRows.h"

#include <cmath>

#include "battle/GameManager.h"
#include "data/DataManager.h"
#include "engine/render/Camera.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"
#include "presentation/EffectPak.h"
#include "ui/UI_Popup.h"

namespace ui_list {

// y grows downwards as negative values, with one gap above the first line. In the default grid
// (one column, 900 by 180, gap 12) index 2 lands at x = -450 and y = -12 - 2 * 192 = -396. A
// column count below 1 is read as 1, which also avoids dividing by zero.
void PlaceCell(engine::GameObject* row, int index, const Grid& grid) {
    auto* rt = row->GetComponent<engine::RectTransform>();
    if (!rt) return;
    const int columns = grid.columns > 0 ? grid.columns : 1;
    const int col = index % columns, line = index / columns;
    const float width = columns * grid.cell.x + (columns - 1) * grid.gap;
    const float x = -width / 2 + col * (grid.cell.x + grid.gap);
    const float y = -grid.gap - line * (grid.cell.y + grid.gap);
    rt->SetLayout({0.5f, 1}, {0.5f, 1}, {0, 1}, {x, y}, grid.cell);
}

void FitList(engine::GameObject* list, int count, const Grid& grid) {
    auto* rt = list->GetComponent<engine::RectTransform>();
    if (!rt) return;
    const int columns = grid.columns > 0 ? grid.columns : 1;
    // Rounds up, so a partly filled last line gets its full height: 5 cells in 2 columns make 3
    // lines.
    const int lines = (count + columns - 1) / columns;
    const float height = grid.gap + lines * (grid.cell.y + grid.gap);
    rt->SetSize({rt->size().x, height});
}

std::string InLanguage(const LocalizedName& name) {
    const int lang = GameManager::instance()->GetLaunguageType();
    return lang >= 0 && lang < kLanguageCount ? name[static_cast<size_t>(lang)] : std::string();
}

std::string WordText(int code, const std::string& fallback) {
    const LanguageInfo* word = DataManager::instance()->GetLanguageWord(code, GameManager::instance()->GetLaunguageType());
    return word ? word->Text : fallback;
}

void PlayEffectOver(EffectManager::EffectType type, engine::GameObject* widget) {
    if (!EffectManager::IsInstance() || !widget) return;
    engine::GameObject* effect = EffectManager::instance()->GetEffect(type);
    if (!effect) return;
    engine::Vector3 at = widget->transform()->position();
    // A widget with a rect is placed by its screen centre, converted through the main camera.
    // Without a rect or a camera, its own position is used.
    if (auto* rt = widget->GetComponent<engine::RectTransform>()) {
        const engine::Vector2 centre = rt->screenRect().center();
        if (engine::Camera* cam = engine::Camera::main()) at = cam->ScreenToWorldPoint({centre.x, centre.y, 0});
    }
    at.z = 0;
    effect->transform()->SetPosition(at);
    if (auto* pak = effect->GetComponent<EffectPak>()) pak->PlayAni(true);
}

// A row outside any popup may act.
bool RowMayAct(const engine::Component* row) {
    const UI_Popup* popup = row && row->gameObject() ? row->gameObject()->GetComponentInParent<UI_Popup>() : nullptr;
    return !popup || !popup->IsClosing();
}

void ClearSelected() {
    if (engine::EventSystem* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
}

// Measures the game time that really passed instead of assuming one step, so late wake-ups do not
// stretch the count. Fractions are cut off: 9.9 s left shows 9, and the last second shows 0 before
// `done` runs.
engine::Routine CoolDown(float& seconds, std::function<void(int)> tick, std::function<void()> done) {
    float last = GameManager::instance()->GetGameTime();
    for (;;) {
        co_await engine::WaitSeconds(GameManager::kBattleStep);
        const float now = GameManager::instance()->GetGameTime();
        seconds -= now - last;
        last = now;
        if (seconds <= 0) {
            done();
            co_return;
        }
        tick(static_cast<int>(seconds));
    }
}

}  // namespace ui_list
