/*
 * Keeps the lists of reset functions that singleton types join, and runs them.
 */
#include "core/Singleton.h"

namespace detail {

// Local static, because types register during static initialization, possibly before this file's
// globals exist.
std::vector<void (*)()>& PlainSingletonResetters() {
    static std::vector<void (*)()> resetters;
    return resetters;
}

std::vector<void (*)()>& SceneSingletonResetters() {
    static std::vector<void (*)()> resetters;
    return resetters;
}

}  // namespace detail

void ResetAllSceneSingletonsForTests() {
    for (auto reset : detail::SceneSingletonResetters()) reset();
}

void ResetAllSingletons() {
    for (auto reset : detail::PlainSingletonResetters()) reset();
    ResetAllSceneSingletonsForTests();
}
