#include "app/MonkeyKnownFaults.h"

#include <array>

namespace app {

namespace {

// Faults found by the monkey and filed while their mend is under way, each as {invariant, a part
// of its detail, where it is filed}; its cut script lives in tests/scenarios/test_monkey.cpp as a
// disabled test until the mend. None is open now.
constexpr std::array<KnownFault, 0> kKnownFaults{};

}  // namespace

const KnownFault* FindKnownFault(const BrokenInvariant& broken) {
    for (const KnownFault& f : kKnownFaults)
        if (broken.name == f.invariant && broken.detail.find(f.detail) != std::string::npos) return &f;
    return nullptr;
}

}  // namespace app
