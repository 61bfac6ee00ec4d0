#include "engine/platform/Analytics.h"

#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace engine {

namespace {

constexpr size_t kKeptEvents = 256;

struct State {
    std::mutex mutex;
    std::vector<AnalyticsEvent> sent;
};

State& Events() {
    static State state;
    return state;
}

}  // namespace

void Analytics::CustomEvent(const std::string& name, const std::map<std::string, AnalyticsValue>& parameters) {
    Json line;
    line["service"] = "custom";
    line["event"] = name;
    line["params"] = Json::object();
    for (const auto& [key, value] : parameters) {
        if (const int* number = std::get_if<int>(&value)) line["params"][key] = *number;
        else line["params"][key] = std::get<std::string>(value);
    }
    line["time"] = WallClock::Now();
    // Text from the network may hold broken UTF-8: replace it rather than throw.
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    Log::Info("Analytics: " + text);
    {
        State& s = Events();
        std::lock_guard lock(s.mutex);
        s.sent.push_back({name, parameters});
        if (s.sent.size() > kKeptEvents) s.sent.erase(s.sent.begin());
    }
    const std::string path = Application::persistentDataPath() + "/analytics.jsonl";
    // One write per line: a line is never split by another writer; the helper logs a failure.
    Application::AppendText(path, text + "\n");
}

std::vector<AnalyticsEvent> Analytics::SentEvents() {
    State& s = Events();
    std::lock_guard lock(s.mutex);
    return s.sent;
}

void Analytics::ClearSentEvents() {
    State& s = Events();
    std::lock_guard lock(s.mutex);
    s.sent.clear();
}

}  // namespace engine
