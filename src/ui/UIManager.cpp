#include "ui/UIManager.h"

#include <array>
#include <cmath>
#include <utility>

#include "battle/GameManager.h"
#include "engine/Animation.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "presentation/SoundManager.h"
#include "presentation/SpriteManager.h"
#include "save/GameConfig.h"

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
    SetLabel(label, std::to_string(count));
    if (label && label->transform()->parent())
        PlayClip(label->transform()->parent()->gameObject(), "UI_Get_Gold_01");
}

}  // namespace

void UIManager::Awake() {
    // A second overlay must not reset the live one's pool and labels: it goes at once.
    if (DiscardIfSecondCopy()) return;
    Show(Cheat, false);
    Show(Loading, false);
    Reset();
}

void UIManager::Reset() {
    hpUIPool = std::make_unique<ObjectPool>();
    if (HPUI) hpUIPool->CreatePool(HPUI, 10);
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
    Show(Alert, false);
    SetLabel(TextAlert, "");
    Show(Logo, false);
    Show(SkillSeedBoost, false);
    for (const auto& [type, arrow] : Arrows()) Show(*arrow, false);
    for (auto& [idx, bar] : HPUIList)
        if (bar) hpUIPool->Return(bar.get());
    HPUIList.clear();
}

void UIManager::Init() {
    Reset();
    if (AdsParent) AdsParent->transform()->SetLocalScale({1, 1, 1});
    if (GameConfig::instance()->GetNinjaRotate() == -1) Rotate();
}

// The upgrade and achievement popups publish their badge counts here once they exist.
void UIManager::ShowToolTip() {}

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

void UIManager::Rotate() {
    if (!AdsParent) return;
    engine::Vector3 s = AdsParent->transform()->localScale();
    s.x = -s.x;
    AdsParent->transform()->SetLocalScale(s);
}

void UIManager::ShowLoadingUI(bool show) { Show(Loading, show); }

void UIManager::ShowLoadingError(const std::string& text) {
    Show(Loading, true);
    SetLabel(LoadingText, text);
}

// No popup can be open until the popups of the game exist.
bool UIManager::ClosePopup() { return false; }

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
    return {{{1, &TutorialArrowStuff},
             {2, &TutorialArrowUpgrade},
             {3, &TutorialArrowFocus},
             {4, &TutorialArrowAcc},
             {5, &TutorialArrowFury},
             {6, &TutorialArrowStuffAcc},
             {7, &TutorialArrowFusion}}};
}

void UIManager::ShowTutorialArrow(int type, bool active) {
    // 3's arrow is only ever hidden by Reset.
    if (type == 3) return;
    engine::Handle<engine::GameObject>* arrow = nullptr;
    for (const auto& [n, a] : Arrows())
        if (n == type) arrow = a;
    if (!arrow) return;
    if (type != 7) {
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
