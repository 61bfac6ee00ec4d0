/*
 * Records events by two routes: SendCustomEvent hands them to the engine's analytics, while
 * LogEvent builds a JSON object that Append writes as one line of a file. Both raise the same
 * count, but LogEvent's events count only once written.
 */
#include "services/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Analytics.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace analytics {

namespace {

int count = 0;
bool warned = false;

nlohmann::json ToJson(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    // Anything but an int must be a string here, as std::get throws otherwise.
    return std::get<std::string>(v);
}

void Append(const char* service, const std::string& name, nlohmann::json params) {
    const nlohmann::json line = {
        {"service", service}, {"event", name}, {"params", std::move(params)}, {"time", engine::WallClock::Now()}};
    std::string text;
    try {
        // Invalid UTF-8 shows up only in dump, which throws; the event is then dropped whole.
        text = line.dump();
    } catch (const nlohmann::json::exception&) {
        engine::Log::Warning("Analytics: event " + name + " has text that is not UTF-8; not sent");
        return;
    }
    if (!engine::Application::AppendText(FilePath(), text + "\n")) {
        if (!warned) engine::Log::Warning("Analytics: cannot write " + FilePath() + "; events are dropped");
        // Stays set after a later success, so the log gets one warning while each event still
        // tries to write.
        warned = true;
        return;
    }
    ++count;
}

}  // namespace

std::string FilePath() { return engine::Application::persistentDataPath() + "/analytics.jsonl"; }

void SendCustomEvent(const std::string& name, const std::map<std::string, Value>& params) {
    // The engine's own service writes the line, numbers as numbers.
    engine::Analytics::CustomEvent(name, params);
    ++count;
}

void LogEvent(const std::string& name, const std::vector<Parameter>& params) {
    // Made an object explicitly, so an event without parameters is written as {} and not null.
    nlohmann::json p = nlohmann::json::object();
    for (const Parameter& param : params) p[param.name] = ToJson(param.value);
    Append("firebase", name, std::move(p));
}

int EventCount() { return count; }

void ResetForTests() {
    count = 0;
    warned = false;
}

}  // namespace analytics
