/*
 * Holds the loop back while HTTP requests are in flight: the first such frame anchors both clocks,
 * and later frames sleep until real time matches.
 */
#include "app/HttpPacing.h"

#include <thread>

#include "engine/net/Http.h"
#include "engine/core/Time.h"

namespace app {

void HttpPacing::AfterFrame() {
    engine::Http* http = engine::Http::Current();
    if (!http || http->InFlight() == 0) {
        pacing = false;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!pacing) {
        pacing = true;
        anchorReal = now;
        anchorGame = engine::Time::realtimeAsDouble();
        return;
    }
    // With 2.0 game seconds and 1.5 real ones since the anchors, the sleep lasts 0.5 s.
    const auto target = anchorReal + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(engine::Time::realtimeAsDouble() - anchorGame));
    if (target > now) std::this_thread::sleep_until(target);
}

}  // namespace app
