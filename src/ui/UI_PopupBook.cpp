/*
 * Runs the book popup and the popup that announces a new ninja level. The book hands its tabs and
 * refreshes to UI_ScrollBook and itself keeps just the list's starting position and the tab
 * colours. The announcement is filled by SetNinjaInfo, which starts a countdown; the countdown and
 * the close control both end in OnClose, where the diamond is paid.
 */
#include "ui/UI_PopupBook.h"

#include <vector>

#include "battle/GameManager.h"
#include "data/DataManager.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UIImage.h"
#include "engine/widgets/UIScrollRect.h"
#include "ui/UI_ListRows.h"
#include "ui/UI_ScrollBook.h"
#include "presentation/EffectManager.h"
#include "presentation/EffectPak.h"
#include "presentation/SoundManager.h"
#include "presentation/SpriteManager.h"
#include "save/ResManager.h"
#include "ui/UIManager.h"

void UI_PopupBook::Init() {
    if (ScrollContents) ScrollContents->SetItem();
}

void UI_PopupBook::OnEnable() {
    // Taken once: at later showings the list may stand where the player scrolled it, and that must
    // not become its top.
    if (initPosTaken || !ScrollContents) return;
    initPosTaken = true;
    InitPos = ScrollContents->transform()->localPosition();
}

// Must come after the first activation, because InitPos is taken in OnEnable. Only y is reset; x
// and z stay as they are.
void UI_PopupBook::Open() {
    if (!ScrollContents) return;
    engine::Transform* list = ScrollContents->transform();
    // A list still gliding from the last visit would drift away from the top again.
    if (auto* scroll = list->parent() ? list->parent()->gameObject()->GetComponentInParent<engine::ScrollRect>() : nullptr)
        scroll->StopMovement();
    engine::Vector3 at = list->localPosition();
    at.y = InitPos.y;
    list->SetLocalPosition(at);
    OnTabNinja();
}

void UI_PopupBook::OnTabNinja() {
    if (ScrollContents) ScrollContents->OnTabNinja();
    LightTab(true);
}

void UI_PopupBook::OnTabEnemy() {
    if (ScrollContents) ScrollContents->OnTabEnemy();
    LightTab(false);
}

void UI_PopupBook::RefreshItem() {
    if (ScrollContents) ScrollContents->RefreshItem();
}

void UI_PopupBook::LightTab(bool ninja) {
    const engine::Color on{1, 1, 1, 1}, off{0.55f, 0.55f, 0.65f, 1};
    if (TabNinja) TabNinja->color = ninja ? on : off;
    if (TabEnemy) TabEnemy->color = ninja ? off : on;
}

void UI_PopupBook::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}

// Call it once the popup is shown, since a hidden object cannot run the countdown started at the
// end.
void UI_PopupNewNinja::SetNinjaInfo(int ninja) {
    if (DiaCount) DiaCount->text = std::to_string(kDiamondReward);
    ClearNinjaBase();
    if (NinjaLevel) {
        // Appended rather than concatenated: g++ 12 warns falsely about the temporary.
        std::string level = "Lv ";
        level += std::to_string(ninja);
        NinjaLevel->text = level;
    }
    // A level without a table row keeps the last name and shows no picture; closing still pays.
    if (const NinjaData* data = DataManager::instance()->GetNinjaInfo(ninja)) {
        if (NinjaName) NinjaName->text = data->Name[static_cast<size_t>(GameManager::instance()->GetLaunguageType())];
        if (NinjaBase && SpriteManager::IsInstance()) {
            engine::GameObject* picture = engine::GameObject::Create("NinjaPicture", NinjaBase->transform());
            picture->AddComponent<engine::RectTransform>()->Stretch();
            auto* img = picture->AddComponent<engine::Image>();
            // Levels count from 1 and the sprites from 0, so level 1 takes sprite 0.
            img->sprite = SpriteManager::instance()->GetNinjaSprite(ninja - 1);
            img->preserveAspect = true;
            // Taps pass through the picture to what lies behind it.
            img->raycastTarget = false;
        }
    }
    SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::newarrive);
    // A countdown left from an earlier level would close this one too soon and pay for it early.
    if (closeWaitRoutine) StopRoutine(closeWaitRoutine);
    closeWaitRoutine = StartRoutine(CloseWait());
}

void UI_PopupNewNinja::OnClose() {
    // A double tap, or the countdown ending during the close clip, pays nothing more.
    if (!IsOpen()) return;
    // The payment comes before ClosePopup: once the close begins, IsOpen() is false and a further
    // call returns above.
    ResManager::instance()->AddRes(ResManager::kDiamond, kDiamondReward, {"the book", NinjaLevel ? NinjaLevel->text : std::string()});
    ui_list::PlayEffectOver(EffectManager::EffectType::effect_Dia, gameObject());
    ClearNinjaBase();
    UIManager::instance()->ClosePopup(gameObject());
}

// With 3 seconds, OnClose comes about 3.1 s after the start.
engine::Routine UI_PopupNewNinja::CloseWait() { return CountDownThenClose(Timer, kCloseWaitSeconds); }

void UI_PopupNewNinja::ClearNinjaBase() {
    if (!NinjaBase) return;
    // The children are gathered first, so that destroying them cannot disturb the list being
    // walked.
    std::vector<engine::GameObject*> children;
    for (engine::Transform* child : NinjaBase->transform()->Children()) children.push_back(child->gameObject());
    for (engine::GameObject* child : children) engine::GameObject::Destroy(child);
}
