// The HUD's rise-again control: on show once the run has beaten the highest boss (and from the
// first rise on, for the mark upgrades), labelled with the marks on offer and the bonus they give;
// a tap opens the rise popup. Hidden, as if it did not exist, for a player who never got there.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/widgets/UIText.h"

class RiseControl : public engine::Component {
public:
    engine::Handle<engine::GameObject> Control;  // the HUD button
    engine::Handle<engine::Text> Caption;        // "+12 marks" under it
    engine::Handle<engine::GameObject> Popup;    // the rise popup

    // Every frame: shows or hides the control and writes its caption.
    void Update() override;
    // The control's tap: opens the popup when play runs and no popup is up.
    void OnOpen();
    // Whether the control belongs on the HUD now.
    static bool Wanted();
    // Opens the rise popup `popup` over whatever is current and fills it.
    static void OpenPopup(engine::GameObject* popup);

private:
    int shownOffer = -1;
    int shownEarned = -1;
    int shownLanguage = -1;
};
