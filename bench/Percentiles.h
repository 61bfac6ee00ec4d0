// Per-iteration times of a benchmark reported as percentile counters (microseconds).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // The rank is q times the count, cut to a whole index: of 5 samples p50 reads index 2. The
    // early return on empty input keeps size() - 1 from wrapping.
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * static_cast<double>(micros.size())))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
}
