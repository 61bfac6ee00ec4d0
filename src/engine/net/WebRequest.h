// HTTP GET requests that a routine awaits:
//
//   auto req = WebRequest::Get(url);
//   req->timeout = 5;
//   co_await req->Send();
//   if (req->error().empty()) Use(req->text());
//
// Transfers run in the Http subsystem, polled once a frame; nothing blocks the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

class Http;

class WebRequest {
public:
    static constexpr size_t kDefaultMaxBytes = size_t(8) << 20;
    static constexpr float kDefaultTimeout = 15;

    // A request for the http or https address; nothing is sent before Send.
    static std::shared_ptr<WebRequest> Get(std::string url);

    // Set before Send: a body past maxBytes aborts the transfer with an error.
    size_t maxBytes = kDefaultMaxBytes;
    // Seconds for the whole transfer, connection included.
    float timeout = kDefaultTimeout;

    // Resumes the awaiting routine once the request is done (at once when it already is).
    struct Awaiter {
        explicit Awaiter(std::shared_ptr<WebRequest> r) : request(std::move(r)) {}
        bool await_ready() const noexcept;
        void await_suspend(Routine::CoHandle h) const;
        void await_resume() const noexcept {}
        std::shared_ptr<WebRequest> request;
    };
    // Starts the transfer (only the first call does) and returns its awaiter.
    Awaiter Send();
    // Ends a transfer in flight with the error "aborted".
    void Abort();

    const std::string& url() const { return address; }
    bool isDone() const { return done; }
    // Empty on success; otherwise what went wrong, with the status for an HTTP error ("HTTP 404 ...").
    const std::string& error() const { return errorText; }
    // True when the body passed maxBytes (announced or counted); the body is then dropped.
    bool exceededLimit() const { return overLimit; }
    // The HTTP status (0 when no response came).
    long responseCode() const { return status; }
    // The body as received (also kept for an HTTP error).
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
    }
    const std::string& text() const { return body; }

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

private:
    friend class Http;
    friend class HttpTransport;
    explicit WebRequest(std::string url) : address(std::move(url)) {}
    void Fail(std::string why);
    // Takes the next piece of the body; false once it would pass maxBytes.
    bool Accept(const char* data, size_t n);

    std::weak_ptr<WebRequest> self;
    std::string address;
    std::string body;
    std::string errorText;
    long status = 0;
    bool started = false;
    bool done = false;
    bool overLimit = false;
    bool inFlight = false;  // the transport moves it
};

}  // namespace engine
