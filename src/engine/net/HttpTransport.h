// What moves the bytes of the HTTP subsystem's requests: libcurl on the desktop (HttpCurl.cpp);
// another platform brings a file of its own (the browser's fetch). The subsystem keeps the
// requests, checks their addresses and ends them; a transport only transfers.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/WebRequest.h"

namespace engine {

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Starts moving the request; false with why when it cannot.
    virtual bool Start(WebRequest& request, std::string& why) = 0;
    // Drops a transfer in flight; it is not handed to Poll's callback after this.
    virtual void Cancel(WebRequest& request) = 0;
    // Moves every transfer on; each one that ended goes to ended with "" or what went wrong.
    virtual void Poll(const std::function<void(WebRequest&, const std::string&)>& ended) = 0;

protected:
    // What a transport reads of and writes into a request.
    static const std::string& Address(const WebRequest& r) { return r.address; }
    static float Timeout(const WebRequest& r) { return r.timeout; }
    static size_t Limit(const WebRequest& r) { return r.maxBytes; }
    // Takes the next piece of the body; false once it would pass the limit.
    static bool Accept(WebRequest& r, const char* data, size_t n) { return r.Accept(data, n); }
    static void SetStatus(WebRequest& r, long status) { r.status = status; }
    static bool OverLimit(const WebRequest& r) { return r.overLimit; }
    // The body passed the limit: it is dropped.
    static void DropOverLimit(WebRequest& r) {
        r.overLimit = true;
        r.body.clear();
    }
};

// The platform's transport, or none with why (every request then fails).
std::unique_ptr<HttpTransport> OpenHttpTransport(std::string& why);

}  // namespace engine
