#include "ui/UI_Popup.h"

bool UI_Popup::IsOpen() const { return !closing && gameObject() && gameObject()->activeInHierarchy(); }

void UI_Popup::MarkOpened() { closing = false; }

void UI_Popup::MarkClosing() {
    closing = true;
    // A countdown that reached its end while the clip plays would close (and pay) a second time.
    StopAllRoutines();
}
