// Base of every popup. UIManager opens and closes popups; a popup's own close control, its
// countdown and the back key all end in its OnClose, which ends in UIManager::ClosePopup.
//
// A popup answers once: from the moment its close begins (the close clip is playing) until an
// opener shows it again, IsOpen() is false, its controls do nothing and its countdowns are stopped.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/widgets/UIText.h"

class UI_Popup : public engine::Component {
public:
    // Builds what the popup lists; called by every UIManager::Init.
    virtual void Init() {}
    // Publishes the popup's badge count to the HUD.
    virtual void ShowToolTip() {}
    // Close control and back key.
    virtual void OnClose() {}
    // The popup shown over this one closed: this one is current again.
    virtual void OnCurrentAgain() {}
    // The player switched the language: the texts the popup's code writes, rewritten.
    virtual void Relabel() {}

    // Shown and not closing: the only state in which controls and countdowns act.
    bool IsOpen() const;
    // Shown with its close clip playing: nothing of the popup acts any more.
    bool IsClosing() const;
    // UIManager: an opener shows the popup (possibly while its close clip still plays).
    void MarkOpened();
    // UIManager: the close has begun; every countdown of the popup stops here.
    void MarkClosing();

protected:
    // The self-answer of a popup: `seconds`, then one less each second down to 0 on timer, then
    // 0.1 s more and OnClose. It runs on the popup, so hiding the popup ends it.
    engine::Routine CountDownThenClose(engine::Handle<engine::Text> timer, int seconds);

private:
    bool closing = false;
};
