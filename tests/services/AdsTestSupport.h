// Shared pieces of the ad tests: a scripted backend installed afresh, callbacks that record
// every answer, and log searches.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "services/ScriptedAds.h"

namespace ads_test {

// Installs a fresh scripted backend (ready, watch) with these timings and returns it.
inline ads::ScriptedAds& UseScripted(ads::ScriptedAds::Timing timing = {}) {
    ads::AdBackend::Use(std::make_unique<ads::ScriptedAds>(timing));
    return *ads::AdBackend::CurrentAs<ads::ScriptedAds>();
}

// Every value a callback received, in order.
struct Answers {
    std::vector<int> values;
    std::function<void(int)> Callback() {
        return [this](int v) { values.push_back(v); };
    }
};

inline int CountLines(const std::vector<engine::LogLine>& lines, const std::string& text) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text == text; }));
}

}  // namespace ads_test
