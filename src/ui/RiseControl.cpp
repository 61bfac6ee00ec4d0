/*
 * Polls the rise state on each update and mirrors it into a HUD button and its caption, rewriting
 * the text only when a watched value changes. Wanted decides both whether the button shows and
 * whether a tap counts. A tap runs through OnOpen to OpenPopup, which has UIManager show the popup
 * before the popup fills itself.
 */
#include "ui/RiseControl.h"

#include <cstdio>
#include <string>

#include "battle/GameManager.h"
#include "battle/RiseAgain.h"
#include "save/GameConfig.h"
#include "save/ShadowMarks.h"
#include "ui/UIManager.h"
#include "ui/UI_PopupRise.h"

bool RiseControl::Wanted() {
    const ShadowMarks* marks = ShadowMarks::instance();
    return marks->TopBeaten() || marks->Rises() > 0 || marks->Marks() > 0;
}

void RiseControl::Update() {
    engine::GameObject* control = Control.get();
    if (!control) return;
    const bool want = Wanted();
    if (control->activeSelf() != want) control->SetActive(want);
    if (!want || !Caption) return;
    const int offer = RiseAgain::Available() ? RiseAgain::MarksOnOffer() : 0;
    const int earned = ShadowMarks::instance()->MarksEarned();
    const int language = GameConfig::instance()->GetLanguageType();
    if (offer == shownOffer && earned == shownEarned && language == shownLanguage) return;
    shownOffer = offer;
    shownEarned = earned;
    shownLanguage = language;
    const bool ko = language == 0;
    // Written through a buffer: GCC 12 warns falsely about short string joins here.
    char buf[160];
    const std::string bonus = UI_PopupRise::BonusText(earned, ko);
    if (RiseAgain::Available())
        std::snprintf(buf, sizeof buf, ko ? "+%d 표식\n%s" : "+%d marks\n%s", offer, bonus.c_str());
    else
        std::snprintf(buf, sizeof buf, ko ? "표식 %d\n%s" : "Marks %d\n%s", ShadowMarks::instance()->Marks(), bonus.c_str());
    Caption->text = buf;
}

void RiseControl::OpenPopup(engine::GameObject* popup) {
    UIManager* u = UIManager::instance();
    if (!popup || !GameManager::instance()->IsGameStarted()) return;
    // Open runs only when the component handed back is a UI_PopupRise; null or another kind of
    // popup is skipped.
    if (auto* rise = dynamic_cast<UI_PopupRise*>(u->OpenExtraPopup(popup))) rise->Open();
}

void RiseControl::OnOpen() {
    // A popup already up swallows the tap here, since OpenPopup has no such check of its own.
    if (!Wanted() || UIManager::instance()->currentPopup()) return;
    OpenPopup(Popup.get());
}
