// The HTTP subsystem in the browser: every request is the page's own fetch (emscripten's fetch
// library). The browser finishes transfers between frames; PollEvents hands the finished ones to
// their requests, so a request ends at a frame boundary as on the desktop. The page's origin and
// the server's CORS headers decide what may be read, as for any page.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/net/WebRequest.h"

namespace engine {

namespace {

// Transfers the browser has finished since the last poll, and the one being closed by Abort
// (its callback comes at once and is not a finish).
std::vector<emscripten_fetch_t*>& Finished() {
    static std::vector<emscripten_fetch_t*> list;
    return list;
}
emscripten_fetch_t* closing = nullptr;

void OnDone(emscripten_fetch_t* fetch) {
    if (fetch == closing) return;
    Finished().push_back(fetch);
}

bool IsHttpAddress(const std::string& url) {
    auto starts = [&](const char* p) {
        const size_t n = std::strlen(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

void Close(emscripten_fetch_t* fetch) {
    closing = fetch;
    emscripten_fetch_close(fetch);
    closing = nullptr;
    auto& f = Finished();
    f.erase(std::remove(f.begin(), f.end(), fetch), f.end());
}

}  // namespace

size_t Http::WriteBody(char*, size_t, size_t, void*) { return 0; }

Http::Http() {
    if (current) Log::Warning("Http: a second HTTP subsystem replaces the first");
    current = this;
}

bool Http::Ready() { return true; }

Http::~Http() { Shutdown(); }

void Http::Shutdown() {
    while (!active.empty()) Abort(active.back().get(), "aborted: HTTP shut down");
    if (current == this) current = nullptr;
}

void Http::Start(const std::shared_ptr<WebRequest>& request) {
    if (!IsHttpAddress(request->address)) {
        request->Fail("not an http or https address");
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = OnDone;
    attr.onerror = OnDone;
    const double timeout = std::isfinite(request->timeout) && request->timeout > 0 ? request->timeout * 1000.0 : 15000.0;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1.0, timeout));
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request->address.c_str());
    if (!fetch) {
        request->Fail("cannot start the transfer");
        return;
    }
    request->easy = fetch;
    active.push_back(request);
}

void Http::Abort(WebRequest* request, const char* why) {
    auto it = std::find_if(active.begin(), active.end(), [&](auto& r) { return r.get() == request; });
    if (it == active.end()) return;
    std::shared_ptr<WebRequest> keep = *it;
    active.erase(it);
    if (request->easy) Close(static_cast<emscripten_fetch_t*>(request->easy));
    request->easy = nullptr;
    request->Fail(why);
}

// curlCode is unused here: the fetch's own status says how it ended.
void Http::Finish(WebRequest* request, int) {
    auto* fetch = static_cast<emscripten_fetch_t*>(request->easy);
    request->status = fetch->status;
    std::string why;
    if (fetch->numBytes > request->maxBytes) {
        why = "response larger than the limit of " + std::to_string(request->maxBytes) + " bytes";
        request->overLimit = true;
    } else {
        request->body.assign(fetch->data ? fetch->data : "", static_cast<size_t>(fetch->numBytes));
        if (fetch->status == 0)
            why = std::string("the browser's fetch failed") + (fetch->statusText[0] ? std::string(" (") + fetch->statusText + ")" : "");
        else if (fetch->status >= 400)
            why = "HTTP " + std::to_string(fetch->status);
    }
    Close(fetch);
    request->easy = nullptr;
    if (!why.empty())
        request->Fail(why);
    else
        request->done = true;
}

void Http::PollEvents() {
    if (active.empty()) return;
    std::vector<emscripten_fetch_t*> done;
    done.swap(Finished());
    for (emscripten_fetch_t* fetch : done) {
        auto it = std::find_if(active.begin(), active.end(), [&](auto& r) { return r->easy == fetch; });
        if (it == active.end()) continue;
        std::shared_ptr<WebRequest> keep = *it;
        active.erase(it);
        Finish(keep.get(), 0);
    }
}

}  // namespace engine
