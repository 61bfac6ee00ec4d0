/*
 * Forwards delayed calls to the AdHost; without a host they are dropped.
 */
#include "services/PostingBackend.h"

#include "services/AdHost.h"

namespace services {

void PostingBackend::Post(float seconds, std::function<void()> fn) {
    if (AdHost* host = AdHost::instance()) host->Post(seconds, std::move(fn));
}

}  // namespace services
