#include "services/FireBaseMessage.h"

#include "battle/GameManager.h"
#include "engine/core/Log.h"
#include "services/ServiceView.h"

void FireBaseMessage::Awake() {
    // The callbacks hold a handle, so they do nothing once it no longer yields this component.
    engine::Handle<FireBaseMessage> self(this);
    messaging::Subscribe({[self](const std::string& token) {
                              if (FireBaseMessage* f = self.get()) f->OnTokenReceived(token);
                          },
                          [self](const messaging::Message& m) {
                              if (FireBaseMessage* f = self.get()) f->OnMessageReceived(m);
                          }});
    // Started after subscribing, so the first pump already has its receivers.
    StartRoutine(Watch());
}

engine::Routine FireBaseMessage::Watch() {
    for (;;) {
        messaging::Pump();
        // One alert at a time: a second one at once would cut the first one short.
        co_await engine::WaitRealSeconds(ShowNextWaiting() ? kAlertSeconds : kPollSeconds);
    }
}

bool FireBaseMessage::ShowNextWaiting() {
    // The alert belongs to the running game: before the start control it would show over the
    // title and be gone before anyone could read it.
    ServiceView* view = ServiceView::IfPresent();
    if (waiting.empty() || !view || !GameManager::IsInstance() || !GameManager::instance()->IsGameStarted())
        return false;
    view->ShowAlert(waiting.front());
    waiting.pop_front();
    return true;
}

// The token is a credential of the device: only its arrival is logged.
void FireBaseMessage::OnTokenReceived(const std::string&) { engine::Log::Info("Received a registration token"); }

void FireBaseMessage::OnMessageReceived(const messaging::Message& message) {
    engine::Log::Info("Received a new message from: " + message.From);
    const std::string text = !message.Body.empty() ? message.Body : message.Title;
    if (!text.empty()) waiting.push_back(text);
}
