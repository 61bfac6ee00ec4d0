// The platform services of the game scene besides the ads: the game-service component (it
// survives scene loads and is only made when none is left from an earlier scene), analytics and
// push messages, and the looks of the desktop game service's screens.
#pragma once

namespace content {

// Registers the screen templates (once) and puts the service components in the scene.
void BuildServices();
// The desktop game service's screens, at the paths of services/DesktopGameService.h.
void RegisterServicesContent();

}  // namespace content
