// A developer's overlay, toggled with F3: frame time, objects, components, routines, draw calls and
// the shurikens in flight. It lives across scene loads.
#pragma once

namespace app {

// Adds the overlay (hidden until F3) to the running app.
void AddDebugOverlay();

}  // namespace app
