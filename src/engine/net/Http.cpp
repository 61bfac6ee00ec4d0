/*
 * Carries requests from Send to a finished state without blocking the caller. Send hands the
 * request to the current Http, which passes it to the transport and keeps it in active; PollEvents
 * lets the transport report ended transfers, and a waiting routine can resume once isDone turns
 * true. A request that cannot start, is aborted or ends with a reason goes through Fail, which
 * marks it done as well, so its waiter is released too.
 */
#include "engine/net/Http.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/net/HttpTransport.h"
#include "engine/net/WebRequest.h"

namespace engine {

namespace {

bool IsHttpAddress(const std::string& url) {
    auto starts = [&](const char* p) {
        const size_t n = std::char_traits<char>::length(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

}  // namespace

Http::Http() {
    if (current) Log::Warning("Http: a second HTTP subsystem replaces the first");
    current = this;
}

bool Http::Ready() {
    // A failed opening is remembered, so later requests fail without another attempt or another
    // log line from here.
    if (transport || unavailable) return transport != nullptr;
    std::string why;
    transport = OpenHttpTransport(why);
    if (!transport) Log::Error("Http: " + why + "; every request will fail");
    unavailable = transport == nullptr;
    return !unavailable;
}

Http::~Http() { Shutdown(); }

// Each Abort removes its entry, which ends the loop. The transport is dropped only afterwards
// because Abort cancels through it.
void Http::Shutdown() {
    while (!active.empty()) Abort(active.back().get(), "aborted: HTTP shut down");
    transport.reset();
    if (current == this) current = nullptr;
}

void Http::Start(const std::shared_ptr<WebRequest>& request) {
    if (!Ready()) {
        request->Fail("HTTP is not available");
        return;
    }
    if (!IsHttpAddress(request->address)) {
        request->Fail("not an http or https address");
        return;
    }
    std::string why;
    if (!transport->Start(*request, why)) {
        request->Fail(why);
        return;
    }
    request->inFlight = true;
    active.push_back(request);
}

void Http::Abort(WebRequest* request, const char* why) {
    auto it = std::find_if(active.begin(), active.end(), [&](auto& r) { return r.get() == request; });
    if (it == active.end()) return;
    std::shared_ptr<WebRequest> keep = *it;  // Fail may drop the last other owner
    active.erase(it);
    if (request->inFlight) transport->Cancel(*request);
    request->inFlight = false;
    request->Fail(why);
}

void Http::PollEvents() {
    if (!transport || active.empty()) return;
    transport->Poll([this](WebRequest& request, const std::string& why) {
        auto it = std::find_if(active.begin(), active.end(), [&](auto& r) { return r.get() == &request; });
        if (it == active.end()) return;
        // The list may hold the last owner, so this copy keeps the request alive for the writes
        // after the erase.
        std::shared_ptr<WebRequest> keep = *it;
        active.erase(it);
        request.inFlight = false;
        if (!why.empty()) request.Fail(why);
        else request.done = true;
    });
}

// ---- WebRequest ----

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    std::shared_ptr<WebRequest> r(new WebRequest(std::move(url)));
    r->self = r;
    return r;
}

WebRequest::~WebRequest() = default;

bool WebRequest::Accept(const char* data, size_t n) {
    // A chunk that would pass the limit is refused whole, not cut: with a limit of 1000 and 900
    // bytes held, 200 more leave the body at 900, while 100 more still fit.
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
    // Counts as started, so a later Send does not launch a request that was aborted before it
    // began.
    started = true;
    if (inFlight && Http::Current())
        Http::Current()->Abort(this, "aborted");
    else
        Fail("aborted");
}

bool WebRequest::Awaiter::await_ready() const noexcept { return !request || request->isDone(); }

void WebRequest::Awaiter::await_suspend(Routine::CoHandle h) const {
    std::shared_ptr<WebRequest> r = request;
    // The condition holds its own reference, so the request stays alive for as long as the
    // scheduler keeps checking it.
    RoutineScheduler::WaitCondition(h.promise().id, [r] { return r->isDone(); });
}

}  // namespace engine
