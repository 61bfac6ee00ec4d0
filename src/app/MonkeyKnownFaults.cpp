#include "app/MonkeyKnownFaults.h"

#include <iterator>

namespace app {

namespace {

// The scenario test of each is in tests/scenarios/test_monkey.cpp (disabled until the mend).
constexpr KnownFault kKnownFaults[] = {
    {"popup-current", "the current popup PopupExit is not shown",
     "issue 22: the back key during the 0.5 s rebuild leaves currentPopup naming an exit popup that is not shown"},
    {"popup-paused", "PopupExit is shown while the game runs",
     "issue 22: the back key during the 0.5 s rebuild (the exit popup opened under the loading overlay, "
     "the rebuild then resumes the game under it)"},
    {"popup-current", "the current popup PopupCheckAds is not shown",
     "issue 22: nothing may act between a load's confirmation and its rebuild (here a HUD ad button's question, "
     "opened while the load holds the field, is hidden by the rebuild and stays current)"},
    {"popup-current", "PopupOption is shown and no shown popup is current",
     "issue 23: declining the cloud-load question resumes the game under the still-shown options popup"},
    {"popup-current", "PopupExit is shown and no shown popup is current",
     "issue 23: declining the cloud-load question resumes the game under the popup beneath it (here the exit "
     "popup: a slot of the saved-game screen, still open above it, tapped, then the back key)"},
    {"popup-paused", "PopupStats is shown while the game runs",
     "issue 23: the video's answer unpauses the game while a popup is open (the statistics popup, opened while "
     "the boss-bonus video played)"},
    {"popup-current", "PopupExtras is shown and no shown popup is current",
     "issue 23: an import or a restore from Comfort and saves leaves that popup on screen with the game running"},
};

}  // namespace

const KnownFault* FindKnownFault(const BrokenInvariant& broken) {
    for (const KnownFault& f : kKnownFaults)
        if (broken.name == f.invariant && broken.detail.find(f.detail) != std::string::npos) return &f;
    return nullptr;
}

}  // namespace app
