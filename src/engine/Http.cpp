/*
 * Runs HTTP transfers without blocking, through one libcurl multi handle that PollEvents moves on.
 * WebRequest::Send passes a request to Start, which puts it on the active list; PollEvents takes
 * finished ones off, and Finish turns curl's result into a status and either an error or a
 * completed request. The active list shares ownership, because curl holds raw pointers to the
 * request while its transfer runs. A coroutine that awaits a request waits on isDone, so it
 * depends on PollEvents being called regularly.
 */
#include "engine/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/WebRequest.h"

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

size_t Http::WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    const size_t n = size * count;
    if (!request->Accept(data, n)) return 0;  // curl ends the transfer with a write error
    return n;
}

Http::Http() {
    if (current) Log::Warning("Http: a second HTTP subsystem replaces the first");
    current = this;
    // A static, so libcurl's global start runs once per process and later Http objects reuse its
    // result.
    static const bool globalReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!globalReady) {
        Log::Error("Http: libcurl could not start; every request will fail");
        return;
    }
    multi = curl_multi_init();
    if (!multi) Log::Error("Http: libcurl could not make a transfer set; every request will fail");
}

Http::~Http() { Shutdown(); }

// Requests are aborted first because each easy handle must leave the multi handle before that is
// cleaned up. Abort erases its entry from active, so the loop ends. A second call finds nothing
// left to do, which lets the destructor follow an explicit Shutdown.
void Http::Shutdown() {
    while (!active.empty()) Abort(active.back().get(), "aborted: HTTP shut down");
    if (multi) curl_multi_cleanup(static_cast<CURLM*>(multi));
    multi = nullptr;
    if (current == this) current = nullptr;
}

void Http::Start(const std::shared_ptr<WebRequest>& request) {
    if (!multi) {
        request->Fail("HTTP is not available");
        return;
    }
    if (!IsHttpAddress(request->address)) {
        request->Fail("not an http or https address");
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->Fail("cannot make a transfer");
        return;
    }
    // At least 1 ms, since curl takes 0 as no timeout: 0.0001 s rounds to 0 and becomes 1, while
    // 2.5 s gives 2500. Zero, negative, infinite and NaN timeouts fall back to 15 s.
    const long timeoutMs =
        std::isfinite(request->timeout) && request->timeout > 0 ? std::max(1L, std::lround(request->timeout * 1000.0f)) : 15000L;
    // Capped at 2^40 so that a huge maxBytes still fits curl's signed offset type.
    const auto limit = static_cast<curl_off_t>(std::min<size_t>(request->maxBytes, size_t(1) << 40));
    curl_easy_setopt(easy, CURLOPT_URL, request->address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // An announced length over the limit fails before any of the body arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, limit);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    // curl keeps these as raw pointers, so the request has to outlive the easy handle; the entry
    // added to active below ensures it.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError);
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->Fail("cannot start the transfer");
        return;
    }
    request->easy = easy;
    active.push_back(request);
}

void Http::Abort(WebRequest* request, const char* why) {
    auto it = std::find_if(active.begin(), active.end(), [&](auto& r) { return r.get() == request; });
    if (it == active.end()) return;
    std::shared_ptr<WebRequest> keep = *it;  // Fail may drop the last other owner
    active.erase(it);
    if (request->easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi), static_cast<CURL*>(request->easy));
        curl_easy_cleanup(static_cast<CURL*>(request->easy));
        request->easy = nullptr;
    }
    request->Fail(why);
}

void Http::Finish(WebRequest* request, int curlCode) {
    CURL* easy = static_cast<CURL*>(request->easy);
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    request->status = code;
    const auto result = static_cast<CURLcode>(curlCode);
    std::string why;
    // Tested before the curl result, because a body refused by Accept arrives here as a plain
    // write error. The part received is dropped, whereas an HTTP error such as 404 leaves the body
    // in place.
    if (request->overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        why = "response larger than the limit of " + std::to_string(request->maxBytes) + " bytes";
        request->overLimit = true;
        request->body.clear();
    } else if (result != CURLE_OK) {
        why = curl_easy_strerror(result);
        if (request->curlError[0]) why += std::string(" (") + request->curlError + ")";
    } else if (code >= 400) {
        why = "HTTP " + std::to_string(code);
    }
    curl_multi_remove_handle(static_cast<CURLM*>(multi), easy);
    curl_easy_cleanup(easy);
    request->easy = nullptr;
    if (!why.empty()) {
        request->Fail(why);
    } else {
        request->done = true;
    }
}

void Http::PollEvents() {
    if (!multi || active.empty()) return;
    int running = 0;
    const CURLMcode rc = curl_multi_perform(static_cast<CURLM*>(multi), &running);
    if (rc != CURLM_OK) Log::Error(std::string("Http: transfers stalled: ") + curl_multi_strerror(rc));
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        WebRequest* request = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
        if (!request) continue;
        auto it = std::find_if(active.begin(), active.end(), [&](auto& r) { return r.get() == request; });
        if (it == active.end()) continue;
        // Keeps the request alive through Finish once it is off the list. The result code is
        // passed by value, which matters because removing the easy handle invalidates msg.
        std::shared_ptr<WebRequest> keep = *it;
        active.erase(it);
        Finish(request, msg->data.result);
    }
}

// ---- WebRequest ----

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    std::shared_ptr<WebRequest> r(new WebRequest(std::move(url)));
    r->self = r;
    return r;
}

WebRequest::~WebRequest() = default;

bool WebRequest::Accept(const char* data, size_t n) {
    // A body of exactly maxBytes passes: with a limit of 1000 and 900 bytes held, 100 more are
    // taken and 101 are refused. The flag tells Finish why the transfer ended.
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
    // A request is sent once: a later Send only returns another awaiter on the same request.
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
    // Marks an unsent request as used, so a Send after Abort does not start it.
    started = true;
    if (easy && Http::Current())
        Http::Current()->Abort(this, "aborted");
    else
        Fail("aborted");
}

bool WebRequest::Awaiter::await_ready() const noexcept { return !request || request->isDone(); }

void WebRequest::Awaiter::await_suspend(Routine::CoHandle h) const {
    // The condition captures its own reference, so the request lives as long as the scheduler may
    // test it.
    std::shared_ptr<WebRequest> r = request;
    RoutineScheduler::WaitCondition(h.promise().id, [r] { return r->isDone(); });
}

}  // namespace engine
