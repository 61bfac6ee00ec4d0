// Animation clips of the HUD and popups.
#pragma once

namespace content {
void RegisterUiClips();
}
