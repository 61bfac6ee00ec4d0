// Push messages: subscribes to the registration token and to incoming messages, logs the sender
// of each message and shows its text as an alert. The token itself is never logged. Messages read
// before play has started (those waiting in the inbox at start) are shown once it has, one alert
// at a time, as a message arriving during play is.
#pragma once

#include <deque>
#include <string>

#include "core/Singleton.h"
#include "engine/core/Routine.h"
#include "services/PushMessages.h"

class FireBaseMessage : public engine::Component {
public:
    // How often the inbox is looked at, in real seconds.
    static constexpr float kPollSeconds = 1.0f;
    // Real seconds one alert stays up (its short delay and the time shown): the next waits for it.
    static constexpr float kAlertSeconds = 1.7f;

    // Creation: the subscription and the inbox watch.
    void Awake() override;
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const messaging::Message& message);

private:
    engine::Routine Watch();
    // Shows the oldest waiting text when play runs; false when nothing was shown.
    bool ShowNextWaiting();
    std::deque<std::string> waiting;
};
