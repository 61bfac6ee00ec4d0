#include "ui/UIManager.h"
#include "ui/UI_PopupAchieve.h"

#include <array>
#include <cmath>
#include <utility>

#include "battle/GameManager.h"
#include "battle/TutorialStep.h"
#include "data/DataManager.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "presentation/ComfortSettings.h"
#include "presentation/InlineWord.h"
#include "presentation/NumberFormat.h"
#include "presentation/SoundManager.h"
#include "presentation/SpriteManager.h"
#include "save/GameConfig.h"
#include "services/GooglePlayGame.h"
#include "skills/SkillManager.h"
#include "skills/SkillTargetUI.h"
#include "skills/UIMiniButton.h"
#include "ui/Button_ShopAds.h"
#include "ui/UI_Popup.h"
#include "ui/UI_PopupBook.h"
#include "ui/UI_PopupOption.h"
#include "ui/UI_PopupShop.h"
#include "ui/UI_PopupUpgrade.h"

namespace {

void Show(const engine::Handle<engine::GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}

void SetLabel(const engine::Handle<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

std::string Fraction(int current, int max) { return std::to_string(current) + "/" + std::to_string(max); }

// Plays a clip of the animation on the object, or its default clip when name is empty.
void PlayClip(engine::GameObject* go, const std::string& name) {
    if (!go) return;
    if (auto* anim = go->GetComponent<engine::Animation>()) {
        if (name.empty())
            anim->Play();
        else
            anim->Play(name);
    }
}

// A counter's new amount, and the gain punch on the label's parent.
void SetGain(const engine::Handle<engine::Text>& label, int count) {
    SetLabel(label, NumberFormat::Format(count));
    if (label && label->transform()->parent())
        PlayClip(label->transform()->parent()->gameObject(), "UI_Get_Gold_01");
}

}  // namespace

void UIManager::Awake() {
    // The field's view is the HUD of the scene, found or made as its instance is (also for a HUD
    // made without the scene builder).
    FieldView::Bind(&UIManager::FieldViewOfScene);
    SkillView::Bind(&UIManager::SkillViewOfScene);
    ServiceView::Bind(&UIManager::ServiceViewOfScene, &UIManager::ServiceViewIfPresent);
    // A second overlay must not reset the live one's pool and labels: it goes at once.
    if (DiscardIfSecondCopy()) return;
    Show(Cheat, false);
    Show(Loading, false);
    Reset();
}

void UIManager::Reset() {
    SetLabel(Gold, "0");
    SetLabel(Diamond, "0");
    SetLabel(Population, "0");
    Show(UpgradeCount, false);
    Show(AchieveCount, false);
    SetLabel(UpgradeCountText, "0");
    SetLabel(AchieveCountText, "0");
    Show(NewBook, false);
    SetLabel(SeedLevel, "3");
    SetLabel(SeedStep, "0/5");
    if (SeedSlide) SeedSlide->SetValueWithoutNotify(0);
    RegisterButtonCallbacks();
    HideAllPopups();
    Show(Alert, false);
    SetLabel(TextAlert, "");
    Show(Logo, false);
    Show(SkillTargetUI, false);
    Show(SkillSeedBoost, false);
    Show(BossMode, false);
    for (const auto& [type, arrow] : Arrows()) Show(*arrow, false);
    for (auto* button : {&Rage, &Acc, &Focus, &SeedBoost})
        if (*button) (*button)->SetActiveStroke(false);
    Show(AdsReward, false);
    // The new bar pool comes last. Cloning during this component's creation closes a build scope,
    // which wakes the rest of the scene, whose controller may Init (and Reset) this HUD in the
    // middle: everything above must already be done by then, and whichever pool is replaced
    // gives its idle bars back to the scene.
    auto pool = std::make_unique<ObjectPool>();
    if (HPUI) pool->CreatePool(HPUI, 10);
    if (hpUIPool) hpUIPool->ClearAll();
    hpUIPool = std::move(pool);
    for (auto& [idx, bar] : HPUIList)
        if (bar) hpUIPool->Return(bar.get());
    HPUIList.clear();
}

void UIManager::Init() {
    Reset();
    for (engine::GameObject* popup : {PopupUpgrade.get(), PopupAchieve.get(), PopupShop.get(), PopupBook.get(),
                                      PopupNewNinja.get()})
        if (UI_Popup* p = PopupOf(popup)) p->Init();
    if (Ads1) Ads1->SetInit();
    if (Ads2) Ads2->SetInit();
    if (AdsParent) AdsParent->transform()->SetLocalScale({1, 1, 1});
    FaceAdLabelsForward();
    if (GameConfig::instance()->GetNinjaRotate() == -1) Rotate();
}

void UIManager::ShowToolTip() {
    for (engine::GameObject* popup : {PopupUpgrade.get(), PopupAchieve.get(), PopupShop.get(), PopupBook.get(),
                                      PopupNewNinja.get()})
        if (UI_Popup* p = PopupOf(popup)) p->ShowToolTip();
}

void UIManager::GameStartReady() { Show(Logo, true); }

void UIManager::GameStart() {
    if (!GameManager::instance()->IsGameReady()) return;
    Show(Logo, false);
    GameManager::instance()->GameStart();
}

engine::GameObject* UIManager::Link_HPUI(int enemyIdx, engine::Vector3 pos, engine::Vector3 scale) {
    engine::GameObject* bar = hpUIPool ? hpUIPool->GetObject() : nullptr;
    if (!bar) return nullptr;
    bar->SetActive(true);
    if (HPUIParent) bar->transform()->SetParent(HPUIParent->transform(), false);
    bar->transform()->SetPosition(pos);
    // The tables give the bar's scale in x and y only; a flat z would make its matrix singular.
    if (scale.z == 0) scale.z = 1;
    bar->transform()->SetLocalScale(scale);
    HPUIList[enemyIdx] = bar;
    return bar;
}

void UIManager::UnLink_HPUI(int enemyIdx) {
    auto it = HPUIList.find(enemyIdx);
    if (it == HPUIList.end()) return;
    if (it->second && hpUIPool) hpUIPool->Return(it->second.get());
    HPUIList.erase(it);
}

void UIManager::Update_HPUI(int enemyIdx, float hp) {
    auto it = HPUIList.find(enemyIdx);
    if (it == HPUIList.end() || !it->second) return;
    if (auto* slider = it->second->GetComponentInChildren<engine::Slider>(true)) slider->SetValueWithoutNotify(hp);
}

void UIManager::Set_SeedGauge(float value) {
    if (SeedSlide) SeedSlide->SetValueWithoutNotify(value);
}

void UIManager::Set_SeedLv(int lv) {
    SetLabel(SeedLevel, std::to_string(lv));
    if (!SeedImg) return;
    // A missing picture keeps the one on show, so the store never goes blank.
    if (auto sprite = SpriteManager::instance()->GetStuffSprite(lv)) SeedImg->sprite = std::move(sprite);
}

void UIManager::Set_SeedStep(int current, int max) {
    SetLabel(SeedStep, Fraction(current, max));
    Show(SeedMax, current == max);
}

void UIManager::SetGold(int count) { SetGain(Gold, count); }

void UIManager::SetDiamond(int count) { SetGain(Diamond, count); }

void UIManager::SetPopulation(int current, int max) { SetLabel(Population, Fraction(current, max)); }

void UIManager::SetPopulationAlert() {
    if (Population) PlayClip(Population->gameObject(), "");
}

void UIManager::SetSeedBoostEnable(bool enable) { Show(SkillSeedBoost, enable); }

void UIManager::RegisterButtonCallbacks() {
    // Through the instance, not this: a HUD copy that goes at once must not leave dead callbacks.
    auto on = [](void (UIManager::*handler)()) { return [handler] { (UIManager::instance()->*handler)(); }; };
    const std::pair<engine::Handle<UIMiniButton>*, void (UIManager::*)()> buttons[] = {
        {&Book, &UIManager::OnBook}, {&Achieve, &UIManager::OnAchieve}, {&Rage, &UIManager::OnRage},
        {&Acc, &UIManager::OnAcc},   {&Focus, &UIManager::OnFocus},     {&SeedBoost, &UIManager::OnSeedAcc}};
    for (const auto& [button, handler] : buttons)
        if (*button) (*button)->SetCallback(on(handler));
}

void UIManager::SetUpgradeEnableCount(int count) {
    SetLabel(UpgradeCountText, std::to_string(count));
    if (count <= 0) {
        Show(UpgradeCount, false);
        return;
    }
    Show(UpgradeCount, true);
    if (GameConfig::instance()->GetTutorialState(TutorialStep::Upgrade) == 0)
        ShowTutorialArrow(TutorialStep::Upgrade, true);
}

void UIManager::SetAchieveEnableCount(int count) {
    SetLabel(AchieveCountText, std::to_string(count));
    Show(AchieveCount, count > 0);
}

void UIManager::SetUpgradeEnableRefresh() {
    if (auto* popup = dynamic_cast<UI_PopupUpgrade*>(PopupOf(PopupUpgrade.get())))
        popup->RefreshEnableCount();
    else
        SetUpgradeEnableCount(UI_ScrollUpgrade::CountEnable());
}

int UIManager::CountAchieveEnable() { return UI_PopupAchieve::GetEnableCount(); }

void UIManager::SetAchieveEnableRefresh() { SetAchieveEnableCount(CountAchieveEnable()); }

void UIManager::OnRage() {
    SkillManager::instance()->UseSkill(static_cast<int>(SkillDef::Rage), Rage.get());
    GameConfig::instance()->SetTutorialState(TutorialStep::Fury);
    ShowTutorialArrow(TutorialStep::Fury, false);
}

void UIManager::OnAcc() {
    SkillManager::instance()->UseSkill(static_cast<int>(SkillDef::Acc), Acc.get());
    GameConfig::instance()->SetTutorialState(TutorialStep::Acc);
    ShowTutorialArrow(TutorialStep::Acc, false);
}

void UIManager::OnSeedAcc() {
    SkillManager::instance()->UseSkill(static_cast<int>(SkillDef::SeedBoost), SeedBoost.get());
    GameConfig::instance()->SetTutorialState(TutorialStep::StuffAcc);
    ShowTutorialArrow(TutorialStep::StuffAcc, false);
}

void UIManager::OnFocus() {}

void UIManager::SetSkillTime(int skillType, int time) {
    if (UIMiniButton* button = SkillButton(skillType)) button->SetTime(time);
}

void UIManager::SetSkillLevel(int skillType, int level) {
    if (UIMiniButton* button = SkillButton(skillType)) button->SetCount(level);
}

void UIManager::Rotate() {
    if (!AdsParent) return;
    engine::Transform* strip = AdsParent->transform();
    engine::Vector3 s = strip->localScale();
    s.x = -s.x;
    strip->SetLocalScale(s);
    FaceAdLabelsForward();
}

void UIManager::FaceAdLabelsForward() {
    if (!AdsParent) return;
    engine::Transform* strip = AdsParent->transform();
    // The buttons swap places; their labels (the cool-down seconds) still read forwards.
    for (engine::Text* label : AdsParent->GetComponentsInChildren<engine::Text>(true)) {
        float above = 1;
        for (engine::Transform* t = label->transform()->parent(); t; t = t->parent()) {
            above *= t->localScale().x;
            if (t == strip) break;
        }
        engine::Vector3 own = label->transform()->localScale();
        own.x = above < 0 ? -std::fabs(own.x) : std::fabs(own.x);
        label->transform()->SetLocalScale(own);
    }
}

void UIManager::ShowLoadingUI(bool show) { Show(Loading, show); }

void UIManager::ShowLoadingError(const std::string& text) {
    Show(Loading, true);
    SetLabel(LoadingText, text);
}


void UIManager::OnCreateNinja() {
    SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::button_click);
    GameManager::instance()->UseSeed();
}

void UIManager::ShowAlert(const std::string& msg) { StartRoutine(HideAlert(msg, -1)); }

void UIManager::ShowAlert(int wordCode) {
    const LanguageInfo* word = DataManager::instance()->GetLanguageWord(wordCode, GameManager::instance()->GetLaunguageType());
    if (word) StartRoutine(HideAlert(word->Text, word->FontSize));
}

engine::Routine UIManager::HideAlert(std::string msg, int fontSize) {
    co_await engine::WaitSeconds(0.1f);
    Show(Alert, true);
    SetLabel(TextAlert, msg);
    // The size stays for later alerts; a text alert keeps whatever size the last word set.
    if (fontSize > 0 && TextAlert) TextAlert->fontSize = fontSize;
    co_await engine::WaitSeconds(1.5f);
    Show(Alert, false);
    SetLabel(TextAlert, "");
}

std::array<std::pair<int, engine::Handle<engine::GameObject>*>, 7> UIManager::Arrows() {
    return {{{TutorialStep::Stuff, &TutorialArrowStuff},
             {TutorialStep::Upgrade, &TutorialArrowUpgrade},
             {TutorialStep::Focus, &TutorialArrowFocus},
             {TutorialStep::Acc, &TutorialArrowAcc},
             {TutorialStep::Fury, &TutorialArrowFury},
             {TutorialStep::StuffAcc, &TutorialArrowStuffAcc},
             {TutorialStep::Fusion, &TutorialArrowFusion}}};
}

void UIManager::ShowTutorialArrow(int type, bool active) {
    // The focus arrow is only ever hidden by Reset.
    if (type == TutorialStep::Focus) return;
    engine::Handle<engine::GameObject>* arrow = nullptr;
    for (const auto& [n, a] : Arrows())
        if (n == type) arrow = a;
    if (!arrow) return;
    if (type != TutorialStep::Fusion) {
        Show(*arrow, active);
        return;
    }
    if (active) {
        GameManager* gm = GameManager::instance();
        moveArrowRoutine = StartRoutine(MoveArrow(*arrow, gm->GetNinjaPos(0), gm->GetNinjaPos(1)));
    } else {
        Show(*arrow, false);
        if (moveArrowRoutine) StopRoutine(moveArrowRoutine);
        moveArrowRoutine.Reset();
    }
}

engine::Routine UIManager::MoveArrow(engine::Handle<engine::GameObject> obj, engine::Vector3 start, engine::Vector3 target) {
    constexpr float kStep = 0.016666f;
    constexpr float kSpeed = 5.0f;
    co_await engine::WaitSeconds(5.0f);
    if (!obj) co_return;
    obj->SetActive(true);
    obj->transform()->SetPosition(start);
    // Reduced motion: the arrow points at the first ninja and stays there.
    if (ComfortSettings::ReducedMotion()) co_return;
    engine::Vector3 direction = (target - start).Normalized();
    for (;;) {
        co_await engine::WaitSeconds(kStep);
        if (!obj || !obj->activeSelf()) co_return;
        obj->transform()->SetPosition(obj->transform()->position() + direction * (kStep * kSpeed));
        const engine::Vector3 p = obj->transform()->position();
        const float dx = p.x - target.x, dy = p.y - target.y;
        if (std::sqrt(dx * dx + dy * dy) < 0.05f) {
            std::swap(start, target);
            direction = (target - start).Normalized();
        }
    }
}

engine::Routine UIManager::HideObject(engine::Handle<engine::GameObject> obj, float time) {
    co_await engine::WaitSeconds(time);
    Show(obj, false);
}

std::vector<int> UIManager::ShownArrows() {
    std::vector<int> shown;
    for (const auto& [n, arrow] : Arrows())
        if (*arrow && (*arrow)->activeInHierarchy()) shown.push_back(n);
    return shown;
}

std::string UIManager::AlertText() const {
    return Alert && Alert->activeInHierarchy() && TextAlert ? TextAlert->text : std::string();
}

// ---- popups ----

std::array<engine::Handle<engine::GameObject>*, 10> UIManager::Popups() {
    return {&PopupUpgrade, &PopupAchieve, &PopupShop,  &PopupBook,        &PopupNewNinja,
            &PopupCheat,   &PopupOption,  &PopupExit, &PopupThiefReward, &PopupCheckAds};
}

std::array<engine::Handle<engine::GameObject>*, 13> UIManager::AllPopups() {
    return {&PopupUpgrade, &PopupAchieve,     &PopupShop,     &PopupBook, &PopupNewNinja,
            &PopupCheat,   &PopupOption,      &PopupExit,     &PopupThiefReward,
            &PopupCheckAds, &PopupAway,       &PopupStats,    &PopupExtras};
}

void UIManager::PruneShown() {
    std::erase_if(shownPopups, [](const engine::Handle<engine::GameObject>& go) {
        if (!go) return true;
        const UI_Popup* p = PopupOf(go.get());
        return p ? !p->IsOpen() : !go->activeInHierarchy();
    });
    currentPopup = shownPopups.empty() ? engine::Handle<engine::GameObject>() : shownPopups.back();
}

void UIManager::HideAllPopups() {
    for (auto& [id, routine] : hidePopupRoutines) StopRoutine(routine);
    hidePopupRoutines.clear();
    for (auto* popup : AllPopups()) Show(*popup, false);
    shownPopups.clear();
    currentPopup.reset();
}

UI_Popup* UIManager::PopupOf(engine::GameObject* popup) { return popup ? popup->GetComponent<UI_Popup>() : nullptr; }

UI_Popup* UIManager::ShowPopup(engine::GameObject* popup) {
    if (!popup) return nullptr;
    // Opened again while its close clip plays: it stays up (else the game would stay paused with
    // nothing on screen), back at full size.
    if (auto it = hidePopupRoutines.find(popup->GetInstanceID()); it != hidePopupRoutines.end()) {
        StopRoutine(it->second);
        hidePopupRoutines.erase(it);
    }
    if (auto* anim = popup->GetComponent<engine::Animation>()) anim->Stop();
    popup->transform()->SetLocalScale({1, 1, 1});
    popup->SetActive(true);
    UI_Popup* p = PopupOf(popup);
    if (p) p->MarkOpened();
    return p;
}

void UIManager::MakeCurrent(engine::GameObject* popup) {
    GameManager::instance()->SetGamePause(true);
    PruneShown();
    // Opened again while shown beneath another: it moves to the top.
    std::erase_if(shownPopups, [popup](const engine::Handle<engine::GameObject>& go) { return go.get() == popup; });
    shownPopups.emplace_back(popup);
    currentPopup = popup;
}

namespace {
bool PlayRuns() { return GameManager::instance()->IsGameStarted(); }
void Click() { SoundManager::instance()->PlayerSND(SoundManager::EffectSoundType::button_click); }
}  // namespace

void UIManager::OnUpgrade() {
    if (!PlayRuns() || !PopupUpgrade) return;
    Click();
    if (auto* upgrade = dynamic_cast<UI_PopupUpgrade*>(ShowPopup(PopupUpgrade.get()))) upgrade->Open();
    GameManager::instance()->SetGamePause(true);
    GameConfig::instance()->SetTutorialState(TutorialStep::Upgrade);
    ShowTutorialArrow(TutorialStep::Upgrade, false);
    MakeCurrent(PopupUpgrade.get());
}

void UIManager::OnShop() {
    if (!PlayRuns() || !PopupShop) return;
    Click();
    ShowPopup(PopupShop.get());
    MakeCurrent(PopupShop.get());
}

void UIManager::OnBook() {
    if (!PlayRuns() || !PopupBook) return;
    Click();
    if (auto* book = dynamic_cast<UI_PopupBook*>(ShowPopup(PopupBook.get()))) book->Open();
    MakeCurrent(PopupBook.get());
    Show(NewBook, false);
}

void UIManager::OnAchieve() {
    if (!PlayRuns() || !PopupAchieve) return;
    Click();
    ShowPopup(PopupAchieve.get());
    MakeCurrent(PopupAchieve.get());
}

void UIManager::OpenOption() {
    if (!PlayRuns() || !PopupOption) return;
    if (auto* option = dynamic_cast<UI_PopupOption*>(ShowPopup(PopupOption.get()))) option->Open();
    MakeCurrent(PopupOption.get());
}

UI_Popup* UIManager::OpenExtraPopup(engine::GameObject* popup) {
    if (!popup) return nullptr;
    UI_Popup* p = ShowPopup(popup);
    MakeCurrent(popup);
    return p;
}

void UIManager::OpenCheat() {
    if (!PopupCheat) return;
    ShowPopup(PopupCheat.get());
    MakeCurrent(PopupCheat.get());
}

void UIManager::OpenGooglePlayAchieve() { GooglePlayGame::instance()->ShowAchievementUI(); }

void UIManager::OpenNewNinjaInfo(int ninjaLevel) {
    if (!PopupNewNinja) return;
    if (auto* info = dynamic_cast<UI_PopupNewNinja*>(ShowPopup(PopupNewNinja.get()))) info->SetNinjaInfo(ninjaLevel);
    MakeCurrent(PopupNewNinja.get());
    Show(NewBook, true);
}

void UIManager::OpenTheifReward(int reward) {
    if (!PopupThiefReward) return;
    if (auto* thief = dynamic_cast<UI_PopupThief*>(ShowPopup(PopupThiefReward.get()))) thief->SetReward(reward);
    MakeCurrent(PopupThiefReward.get());
}

void UIManager::OpenExitPopup() {
    if (!PopupExit) return;
    ShowPopup(PopupExit.get());
    MakeCurrent(PopupExit.get());
}

void UIManager::OpenCheckShowAds(int type, std::function<void(int)> callback) {
    if (!PopupCheckAds) {
        // Nobody would ever answer the caller: say no at once rather than leave it waiting.
        engine::Log::Error("UIManager: OpenCheckShowAds without a PopupCheckAds in the scene; answered 0");
        if (callback) callback(0);
        return;
    }
    if (auto* check = dynamic_cast<UI_PopupCheckShowAds*>(ShowPopup(PopupCheckAds.get())))
        check->SetCallback(type, std::move(callback));
    MakeCurrent(PopupCheckAds.get());
}

void UIManager::ClosePopup(engine::GameObject* popup) {
    const engine::GameObject* wasCurrent = currentPopup.get();
    if (popup) {
        if (UI_Popup* p = PopupOf(popup)) p->MarkClosing();
        float length = 0;
        if (auto* anim = popup->GetComponent<engine::Animation>()) {
            if (const engine::AnimationClip* clip = anim->GetClip("UI_Popup_Close_01")) length = clip->length;
            anim->Play("UI_Popup_Close_01");
        }
        const int id = popup->GetInstanceID();
        if (auto it = hidePopupRoutines.find(id); it != hidePopupRoutines.end()) StopRoutine(it->second);
        hidePopupRoutines[id] = StartRoutine(HidePopup(popup, length));
    }
    // The closing popup (marked closing above) leaves the stack with any hidden meanwhile.
    std::erase_if(shownPopups, [popup](const engine::Handle<engine::GameObject>& go) { return go.get() == popup; });
    PruneShown();
    if (!currentPopup) {
        GameManager::instance()->SetGamePause(false);
        return;
    }
    // A popup shown is a game paused; the one beneath is current again.
    GameManager::instance()->SetGamePause(true);
    if (currentPopup.get() != wasCurrent)
        if (UI_Popup* p = PopupOf(currentPopup.get())) p->OnCurrentAgain();
}

bool UIManager::ClosePopup() {
    // Hidden under the protocol's feet (a HUD reset): forgotten, or the back key would be dead.
    PruneShown();
    engine::GameObject* popup = currentPopup.get();
    if (!popup) return false;
    if (UI_Popup* p = PopupOf(popup))
        p->OnClose();
    else
        ClosePopup(popup);
    return true;
}

void UIManager::OnBackKey() {
    if (GooglePlayGame::instance()->CloseServiceScreen()) return;
    if (!ClosePopup()) OpenExitPopup();
}

void UIManager::Relabel() {
    for (auto* popup : AllPopups())
        if (UI_Popup* p = PopupOf(popup->get())) p->Relabel();
    // Labels with their words inline are written when shown; those on show now follow at once.
    engine::Transform* canvas = PopupOption ? PopupOption->transform()->parent() : nullptr;
    if (canvas)
        for (InlineWord* word : canvas->gameObject()->GetComponentsInChildren<InlineWord>(true)) word->Apply();
}

engine::Routine UIManager::HidePopup(engine::Handle<engine::GameObject> popup, float time) {
    co_await engine::WaitSeconds(time);
    if (popup) {
        hidePopupRoutines.erase(popup->GetInstanceID());
        popup->SetActive(false);
    }
}

void UIManager::CloseBookPopup() {
    if (UI_Popup* p = PopupOf(PopupBook.get())) p->OnClose();
}

bool UIManager::IsOpenPopupThiefReward() { return PopupThiefReward && PopupThiefReward->activeSelf(); }

bool UIManager::HasCurrentPopup() const { return static_cast<bool>(currentPopup); }

// ---- boss banner ----

void UIManager::StartBossMode(int time) {
    // The last boss's result routine would hide this banner when its 2 s are up.
    if (hideBossModeRoutine) StopRoutine(hideBossModeRoutine);
    Show(BossMode, true);
    Show(BossModeAlaram, true);
    Show(BossModeSuccess, false);
    Show(BossModeFail, false);
    SetLabel(BossModeTimer, std::to_string(time));
}

void UIManager::SetBossModeTimer(int time) { SetLabel(BossModeTimer, std::to_string(time)); }

void UIManager::EndBossMode(bool success) {
    if (hideBossModeRoutine) StopRoutine(hideBossModeRoutine);
    hideBossModeRoutine = StartRoutine(HideBossMode(success));
}

engine::Routine UIManager::HideBossMode(bool success) {
    SetLabel(BossModeTimer, "");
    Show(BossModeAlaram, false);
    Show(BossModeSuccess, success);
    Show(BossModeFail, !success);
    co_await engine::WaitSeconds(2.0f);
    Show(BossMode, false);
}

bool UIManager::IsSkillTargetShown() const { return SkillTargetUI && SkillTargetUI->activeSelf(); }

void UIManager::SetSkillTarget(engine::GameObject* target) {
    Show(SkillTargetUI, target != nullptr);
    if (SkillTargetUI)
        if (auto* marker = SkillTargetUI->GetComponent<::SkillTargetUI>()) marker->SetTarget(target);
}

void UIManager::ShowAdsRewardUI(int resType, int res) {
    if (!AdsReward) return;
    if (auto* notice = AdsReward->GetComponent<AdsRewardAlram>()) notice->Show(resType, res);
}

FieldView* UIManager::FieldViewOfScene() { return UIManager::instance(); }

SkillView* UIManager::SkillViewOfScene() { return UIManager::instance(); }

ServiceView* UIManager::ServiceViewOfScene() { return UIManager::instance(); }

ServiceView* UIManager::ServiceViewIfPresent() { return UIManager::IsInstance() ? UIManager::instance() : nullptr; }

UIMiniButton* UIManager::SkillButton(int skillType) {
    switch (skillType) {
        case 1: return Rage.get();
        case 2: return Acc.get();
        case 3: return Focus.get();
        case 4: return SeedBoost.get();
        default: return nullptr;
    }
}
