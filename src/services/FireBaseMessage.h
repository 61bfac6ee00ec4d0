// Push messages: subscribes to the registration token and to incoming messages, logs the sender
// of each message and shows its text as an alert. The token itself is never logged.
#pragma once

#include "core/Singleton.h"
#include "engine/Routine.h"
#include "services/PushMessages.h"

class FireBaseMessage : public engine::Component {
public:
    // How often the inbox is looked at, in real seconds.
    static constexpr float kPollSeconds = 1.0f;

    // Creation: the subscription and the inbox watch.
    void Awake() override;
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const messaging::Message& message);

private:
    engine::Routine Watch();
};
