// Our push-message layer. Its desktop form is a folder: every message is a file dropped into
// inbox/ of the persistent folder,
//   {"from": "<sender id>", "notification": {"title": "...", "body": "..."}, "data": {"k": "v"}}
// ("notification" and "data" may be left out). Pump reads the folder; a message goes to
// inbox/read/ once delivered, a file that is not a message to inbox/rejected/ with a log line
// naming it. The registration token is made once and kept in messaging-token.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace messaging {

inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;

struct Message {
    std::string From;
    std::string Title;
    std::string Body;
    std::map<std::string, std::string> Data;
};

struct Handlers {
    std::function<void(const std::string& token)> tokenReceived;
    std::function<void(const Message& message)> messageReceived;
};

// Replaces the subscription; the token is delivered at the next Pump.
void Subscribe(Handlers handlers);
// Delivers the token (once per subscription) and every message waiting in the inbox.
void Pump();
std::string InboxFolder();
// Reads one message text; false with `error` set when it is not a message.
bool ParseMessage(const std::string& text, Message& out, std::string& error);

}  // namespace messaging
