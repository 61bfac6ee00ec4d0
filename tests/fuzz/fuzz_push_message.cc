// Any bytes as a push message file: the reader returns, a message it takes has a sender and
// fields within their limits, and every text it keeps is whole UTF-8 (the state document and the
// labels take them as they are).
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "services/PushMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    messaging::Message message;
    std::string error;
    if (!messaging::ParseMessage(text, message, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (message.From.empty() || message.From.size() > 128 || message.Title.size() > 500 || message.Body.size() > 500)
        __builtin_trap();
    nlohmann::json shown = {{"from", message.From}, {"title", message.Title}, {"body", message.Body}};
    for (const auto& [k, v] : message.Data) shown["data"][k] = v;
    try {
        (void)shown.dump();
    } catch (const nlohmann::json::exception&) {
        __builtin_trap();  // a text cut inside a character
    }
    return 0;
}
