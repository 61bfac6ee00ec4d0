#include "ui/UI_Popup.h"

#include <string>

bool UI_Popup::IsOpen() const { return !closing && gameObject() && gameObject()->activeInHierarchy(); }
bool UI_Popup::IsClosing() const { return closing && gameObject() && gameObject()->activeInHierarchy(); }

void UI_Popup::MarkOpened() { closing = false; }

void UI_Popup::MarkClosing() {
    closing = true;
    // A countdown that reached its end while the clip plays would close (and pay) a second time.
    StopAllRoutines();
}

engine::Routine UI_Popup::CountDownThenClose(engine::Handle<engine::Text> timer, int seconds) {
    int left = seconds;
    if (timer) timer->text = std::to_string(left);
    while (left > 0) {
        co_await engine::WaitSeconds(1.0f);
        --left;
        if (timer) timer->text = std::to_string(left);
    }
    co_await engine::WaitSeconds(0.1f);
    OnClose();
}
