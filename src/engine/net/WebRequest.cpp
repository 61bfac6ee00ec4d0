// The request a routine awaits; the transfer itself is the Http subsystem's (libcurl on the
// desktop, the browser's fetch in the page).
#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/net/Http.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    std::shared_ptr<WebRequest> r(new WebRequest(std::move(url)));
    // Weak, so the request does not keep itself alive; Send locks it to share ownership.
    r->self = r;
    return r;
}

WebRequest::~WebRequest() = default;

bool WebRequest::Accept(const char* data, size_t n) {
    // A piece is taken whole or not at all: with maxBytes 10 and 8 bytes held, 2 more fit, while 3
    // are refused and the body stays at 8.
    if (body.size() + n > maxBytes) {
        overLimit = true;
        return false;
    }
    body.append(data, n);
    return true;
}

void WebRequest::Fail(std::string why) {
    errorText = std::move(why);
    done = true;
    Log::Warning("WebRequest " + address + ": " + errorText);
}

WebRequest::Awaiter WebRequest::Send() {
    std::shared_ptr<WebRequest> me = self.lock();
    // Later calls only hand out another awaiter on the same request.
    if (!started) {
        started = true;
        if (Http* http = Http::Current())
            http->Start(me);
        else
            Fail("no HTTP subsystem");
    }
    return Awaiter(me);
}

void WebRequest::Abort() {
    if (done) return;
    // Keeps a later Send from starting a request that was aborted before it was sent.
    started = true;
    if (easy && Http::Current())
        Http::Current()->Abort(this, "aborted");
    else
        Fail("aborted");
}

bool WebRequest::Awaiter::await_ready() const noexcept { return !request || request->isDone(); }

void WebRequest::Awaiter::await_suspend(Routine::CoHandle h) const {
    std::shared_ptr<WebRequest> r = request;
    // The captured pointer keeps the request alive for as long as the condition exists.
    RoutineScheduler::WaitCondition(h.promise().id, [r] { return r->isDone(); });
}

}  // namespace engine
