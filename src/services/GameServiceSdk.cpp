/*
 * Holds the single backend that the game-service calls go through, creating a DesktopGameService
 * when Current finds none installed.
 */
#include "services/GameServiceSdk.h"

#include "services/DesktopGameService.h"

namespace gpgs {

namespace {
std::unique_ptr<GameServiceBackend>& Installed() {
    static std::unique_ptr<GameServiceBackend> backend;
    return backend;
}
}  // namespace

GameServiceBackend& GameServiceBackend::Current() {
    auto& backend = Installed();
    if (!backend) backend = std::make_unique<DesktopGameService>();
    return *backend;
}

// Destroys the backend installed before, so a reference from Current must not be kept across this
// call.
void GameServiceBackend::Use(std::unique_ptr<GameServiceBackend> backend) { Installed() = std::move(backend); }

void GameServiceBackend::ResetForTests() { Installed().reset(); }

}  // namespace gpgs
