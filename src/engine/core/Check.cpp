#include "engine/core/Check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {

#if !defined(NDEBUG) || defined(SR_SANITIZE)
constexpr bool kBuildAborts = true;
#else
constexpr bool kBuildAborts = false;
#endif

std::atomic<bool>& AbortFlag() {
    static std::atomic<bool> flag{kBuildAborts};
    return flag;
}

}  // namespace

bool AssertsAbort() { return AbortFlag().load(); }
void SetAssertsAbort(bool abort) { AbortFlag().store(abort); }

void AssertFailed(const char* file, int line, const char* condition, const std::string& message) {
    const std::string text = "Assert failed at " + std::string(file) + ":" + std::to_string(line) + " (" +
                             condition + "): " + message;
    Log::Error(text);
    if (!AssertsAbort()) return;
    // Straight to stderr as well: the log's stderr may be off (SR_LOG_QUIET), and this is the last line.
    std::fprintf(stderr, "%s\n", Log::Escape(text).c_str());
    std::fflush(stderr);
    std::abort();
}

void DataCheckFailed(const std::string& message) { Log::Error(message); }

}  // namespace engine
