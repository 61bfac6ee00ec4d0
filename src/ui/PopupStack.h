// The popup stack of the HUD: the popups shown, in the order they were opened; the one opened
// last is current, and closing it makes the one beneath current again. The game is paused exactly
// while a popup is shown (closing clips aside). A component on the HUD's object (UIManager::Stack).
#pragma once

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class UI_Popup;

class PopupStack : public engine::Component {
public:
    // The popup the back key closes (the top of the shown popups), or none.
    engine::GameObject* Current() const { return current.get(); }
    // The UI_Popup on a popup object, or none.
    static UI_Popup* PopupOf(engine::GameObject* popup);

    // Shows a popup for an opener: a close still under way is called off, so the popup stays up.
    UI_Popup* Show(engine::GameObject* popup);
    // Pauses the game and puts the popup on top (a popup shown beneath another moves up).
    void MakeCurrent(engine::GameObject* popup);
    // Show, then MakeCurrent: an opener with nothing to fill in between.
    UI_Popup* Open(engine::GameObject* popup);

    // Takes the popup off the stack (the one beneath becomes current), plays the close clip and
    // hides the popup when it ends; the game resumes when no popup is left shown.
    void Close(engine::GameObject* popup);
    // The current popup's own OnClose; false when none is current.
    bool CloseCurrent();
    // No popup current and no close pending (the caller hides the popups themselves).
    void Clear();

private:
    // Drops the popups no longer shown (hidden, or closing); the current one is the top.
    void PruneShown();
    // Waits `time` seconds, then hides the popup.
    engine::Routine HidePopup(engine::Handle<engine::GameObject> popup, float time);

    // Pending hides of closing popups, by the popup object's instance id.
    std::map<int, engine::RoutineHandle> hidePopupRoutines;
    std::vector<engine::Handle<engine::GameObject>> shownPopups;
    engine::Handle<engine::GameObject> current;
};
