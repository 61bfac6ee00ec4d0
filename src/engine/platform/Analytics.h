// The engine's custom-event service: a named event with whole-number (32-bit) or text parameters,
// each written as its own JSON kind (a number stays a number), as one JSON
// line {"service": "custom", "event", "params", "time"} to "analytics.jsonl" in the persistent
// folder (the file the game's other analytics service writes too) and kept in memory for tests.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A parameter's value: a 32-bit integer or a text.
using AnalyticsValue = std::variant<int, std::string>;

struct AnalyticsEvent {
    std::string name;
    std::map<std::string, AnalyticsValue> parameters;
};

class Analytics {
public:
    // Sends the event; a file that cannot be written is logged and the event is still kept.
    static void CustomEvent(const std::string& name, const std::map<std::string, AnalyticsValue>& parameters);
    // Events sent since the last clear, oldest first (at most the last 256).
    static std::vector<AnalyticsEvent> SentEvents();
    static void ClearSentEvents();
};

}  // namespace engine
