/*
 * Connects push messages to the game: Awake subscribes, and a routine then pumps the inbox for as
 * long as it runs.
 */
#include "services/FireBaseMessage.h"

#include "engine/Log.h"
#include "ui/UIManager.h"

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
        co_await engine::WaitRealSeconds(kPollSeconds);
    }
}

// The token is a credential of the device: only its arrival is logged.
void FireBaseMessage::OnTokenReceived(const std::string&) { engine::Log::Info("Received a registration token"); }

void FireBaseMessage::OnMessageReceived(const messaging::Message& message) {
    engine::Log::Info("Received a new message from: " + message.From);
    // The title stands in when the body is empty; with both empty, no alert appears.
    const std::string text = !message.Body.empty() ? message.Body : message.Title;
    if (!text.empty() && UIManager::IsInstance()) UIManager::instance()->ShowAlert(text);
}
