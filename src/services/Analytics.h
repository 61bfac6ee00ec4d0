// Our analytics layer: the engine's custom-event service and the Firebase-style event log, both
// kept on the desktop as JSON Lines in analytics.jsonl of the persistent folder, one line per
// event: {"service": "custom" or "firebase", "event": name, "params": {...}, "time": unix seconds}.
// A file that cannot be written is reported once in the log; play goes on.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/Analytics.h"

namespace analytics {

// A 32-bit integer or a text; both services keep the kind.
using Value = engine::AnalyticsValue;

struct Parameter {
    std::string name;
    Value value;
};

// The engine's service: a custom event with a parameter map.
void SendCustomEvent(const std::string& name, const std::map<std::string, Value>& params);
// Firebase Analytics: an event with a list of parameters.
void LogEvent(const std::string& name, const std::vector<Parameter>& params);
// Events written in this process (both services).
int EventCount();
// The events file.
std::string FilePath();
// Tests only: the count back to 0.
void ResetForTests();

}  // namespace analytics
