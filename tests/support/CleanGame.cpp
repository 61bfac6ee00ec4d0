#include "support/CleanGame.h"

#include "core/Singleton.h"
#include "presentation/ComfortSettings.h"
#include "save/PlayStats.h"
#include "services/AdSdk.h"
#include "services/Analytics.h"
#include "services/DesktopGameService.h"
#include "services/GameServiceSdk.h"
#include "startup/StartupConfig.h"
#include "support/CleanEngine.h"
#include "ui/UI_PopupOption.h"

namespace testing_support {

void ResetGame() {
    ResetEngineProcess();
    // Every manager, with the pools and templates it holds.
    ResetAllSingletons();
    // Settings and totals read from the (now closed) store: their defaults, applied to the engine
    // (number notation, group volumes, text scale).
    ComfortSettings::Load();
    PlayStats::Load();
    ads::AdBackend::ResetForTests();
    gpgs::GameServiceBackend::ResetForTests();
    gpgs::DesktopGameService::SetSlotFolder("");
    analytics::ResetForTests();
    startup::SetAddressOverrides({});
    UI_PopupCheat::developerEntry = false;
}

}  // namespace testing_support
