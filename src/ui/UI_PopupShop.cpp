/*
 * Runs the shop list, a question popup and a short reward notice. The question's callback is
 * stored by SetCallback(), and its OK and close taps both end in Answer(), which passes on 1 or 0.
 * The notice switches its own object on and off without UIManager.
 */
#include "ui/UI_PopupShop.h"

#include <utility>

#include "battle/GameManager.h"
#include "data/DataManager.h"
#include "data/WordCodes.h"
#include "presentation/NumberFormat.h"
#include "ui/UIManager.h"
#include "ui/UI_ItemShop.h"
#include "ui/UI_ListRows.h"
#include "ui/UI_ScrollShop.h"

namespace {

void SetWord(const engine::Handle<engine::Text>& label, int code) {
    if (!label) return;
    // A code without a word leaves the label's former text standing.
    if (const LanguageInfo* word = DataManager::instance()->GetLanguageWord(code, GameManager::instance()->GetLaunguageType()))
        label->text = word->Text;
}

}  // namespace

void UI_PopupShop::Init() {
    if (ScrollContents) ScrollContents->SetItem();
}

void UI_PopupShop::OnEnable() {
    if (ScrollContents) ScrollContents->RefreshItem();
}

void UI_PopupShop::Relabel() {
    if (!ScrollContents) return;
    for (auto& row : ScrollContents->itemList)
        if (UI_ItemShop* r = row.get()) r->Relabel();
}

void UI_PopupShop::OnClose() {
    if (!IsOpen()) return;
    UIManager::instance()->ClosePopup(gameObject());
}

void UI_PopupCheckShowAds::SetCallback(int localCode, std::function<void(int)> answer) {
    callback = std::move(answer);
    SetWord(desc, localCode);
    // The boss-time offer says what it gives.
    if (localCode == WordCode::BossTimeQuestion && desc)
        desc->text = ui_list::WordWith(localCode, std::to_string(GameManager::instance()->GetScene().BossBonusTime));
    if (TimerObj) TimerObj->SetActive(false);
    SetWord(Ok, localCode == WordCode::CloudLoadQuestion ? WordCode::LoadButton : WordCode::WatchVideoButton);
    // A question asked again while its countdown runs starts the countdown afresh.
    if (closeWaitRoutine) StopRoutine(closeWaitRoutine);
    if (localCode == WordCode::BossTimeQuestion) closeWaitRoutine = StartRoutine(CloseWait());
}

void UI_PopupCheckShowAds::OnOk() { Answer(1); }

void UI_PopupCheckShowAds::OnClose() { Answer(0); }

void UI_PopupCheckShowAds::Answer(int result) {
    // A second tap, or the countdown's end while the close clip plays, must not answer again.
    if (!IsOpen()) return;
    // Taken out and cleared before the close, and called only after it, so the answer may open
    // this popup with a new question without that question's callback being wiped.
    std::function<void(int)> answer = std::move(callback);
    callback = nullptr;
    UIManager::instance()->ClosePopup(gameObject());
    if (answer) answer(result);
}

// Not a coroutine itself: the timer is shown as soon as this is called, which must come after
// SetCallback() has hidden it.
engine::Routine UI_PopupCheckShowAds::CloseWait() {
    if (TimerObj) TimerObj->SetActive(true);
    return CountDownThenClose(Timer, kCloseWaitSeconds);
}

// The object is switched on before the routine starts on it. Type 1 shows the diamond icon, 2 the
// gold one, any other neither.
void AdsRewardAlram::Show(int resType, int res) {
    gameObject()->SetActive(true);
    if (IconGold) IconGold->SetActive(resType == 2);
    if (IconDia) IconDia->SetActive(resType == 1);
    if (rewardAmount) rewardAmount->text = NumberFormat::Format(res);
    StartRoutine(HideAfter(1.5f));
}

engine::Routine AdsRewardAlram::HideAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    gameObject()->SetActive(false);
}
