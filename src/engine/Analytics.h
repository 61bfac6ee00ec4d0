// The engine's custom-event service: a named event with text parameters, written as one JSON
// line {"service": "custom", "event", "params", "time"} to "analytics.jsonl" in the persistent
// folder (the file the game's other analytics service writes too) and kept in memory for tests.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

struct AnalyticsEvent {
    std::string name;
    std::map<std::string, std::string> parameters;
};

class Analytics {
public:
    // Sends the event; a file that cannot be written is logged and the event is still kept.
    static void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
    // Events sent since the last clear, oldest first (at most the last 256).
    static std::vector<AnalyticsEvent> SentEvents();
    static void ClearSentEvents();
};

}  // namespace engine
