/*
 * Holds the reset list as a function-local static, so registrations during static initialisation
 * find it built.
 */
#include "core/Singleton.h"

namespace detail {

std::vector<void (*)()>& SceneSingletonResetters() {
    static std::vector<void (*)()> resetters;
    return resetters;
}

}  // namespace detail

void ResetAllSceneSingletonsForTests() {
    for (auto reset : detail::SceneSingletonResetters()) reset();
}
