// The HTTP subsystem: the platform's transport (HttpTransport.h; libcurl on the desktop, opened at
// the first request), driven without blocking in PollEvents once a frame. It owns every request in flight until it is
// done, so a request outlives the routine that awaited it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/App.h"

namespace engine {

class HttpTransport;
class WebRequest;

class Http final : public Subsystem {
public:
    Http();
    ~Http() override;
    const char* Name() const override { return "Http"; }
    // Moves every transfer on and finishes those that ended.
    void PollEvents() override;
    // Aborts what is in flight (each request ends with an error).
    void Shutdown() override;

    // The live HTTP subsystem, or none.
    static Http* Current() { return current; }
    int InFlight() const { return static_cast<int>(active.size()); }

private:
    friend class WebRequest;
    // Adds the request to the transfers; on failure the request ends with an error.
    void Start(const std::shared_ptr<WebRequest>& request);
    void Abort(WebRequest* request, const char* why);

    // Opens the transport on the first request; false (logged once) when HTTP cannot work.
    bool Ready();

    std::unique_ptr<HttpTransport> transport;
    bool unavailable = false;
    std::vector<std::shared_ptr<WebRequest>> active;
    static inline Http* current = nullptr;
};

}  // namespace engine
