#pragma once
// JSON values (nlohmann) and a parse that reports bad text in the log instead of throwing.

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;

// The parsed value, or nullopt with an error line naming `what` (a file or document name) and
// the parser's message with its byte position.
inline std::optional<Json> ParseJson(std::string_view text, std::string_view what) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& error) {
        Log::Error(std::string(what) + ": not valid JSON: " + error.what());
        return std::nullopt;
    }
}

}  // namespace engine
