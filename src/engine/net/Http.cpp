#include "engine/net/Http.h"

// Calls go through the table below, not the type-checking macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <SDL_loadso.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/net/WebRequest.h"

namespace engine {

namespace {

// libcurl is opened at the first request, not with the program: it and the TLS, Kerberos and
// LDAP libraries it pulls in are two dozen shared libraries that a start without a request
// (the game scene straight away, a run offline) need not map and link. Every call goes through
// this table.
#define SR_CURL_FUNCTIONS(X) \
    X(curl_global_init) \
    X(curl_multi_init) \
    X(curl_multi_cleanup) \
    X(curl_multi_add_handle) \
    X(curl_multi_remove_handle) \
    X(curl_multi_perform) \
    X(curl_multi_info_read) \
    X(curl_multi_strerror) \
    X(curl_easy_init) \
    X(curl_easy_cleanup) \
    X(curl_easy_setopt) \
    X(curl_easy_getinfo) \
    X(curl_easy_strerror)

struct CurlLibrary {
#define SR_CURL_POINTER(name) decltype(&::name) name = nullptr;
    SR_CURL_FUNCTIONS(SR_CURL_POINTER)
#undef SR_CURL_POINTER
    std::string error;  // empty when libcurl is loaded and started
};

std::string CurlFileName() {
#if defined(_WIN32)
    return "libcurl.dll";  // curl's Windows builds carry no version in the name
#else
    return SharedLibraryName("curl", 4);
#endif
}

// The table, loaded and started on the first call; the library stays loaded for the process.
const CurlLibrary& Curl() {
    static const CurlLibrary library = [] {
        CurlLibrary c;
        void* handle = SDL_LoadObject(CurlFileName().c_str());
        if (!handle) {
            c.error = std::string("libcurl cannot be loaded (") + SDL_GetError() + ")";
            return c;
        }
#define SR_CURL_LOOKUP(name)                                                                  \
    c.name = reinterpret_cast<decltype(&::name)>(SDL_LoadFunction(handle, #name));           \
    if (!c.name && c.error.empty()) c.error = "libcurl lacks " #name " (older than this build expects)";
        SR_CURL_FUNCTIONS(SR_CURL_LOOKUP)
#undef SR_CURL_LOOKUP
        if (c.error.empty() && c.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "libcurl could not start";
        return c;
    }();
    return library;
}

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
}

bool Http::Ready() {
    if (multi || unavailable) return multi != nullptr;
    const CurlLibrary& curl = Curl();
    if (!curl.error.empty()) {
        Log::Error("Http: " + curl.error + "; every request will fail");
    } else {
        multi = curl.curl_multi_init();
        if (!multi) Log::Error("Http: libcurl could not make a transfer set; every request will fail");
    }
    unavailable = multi == nullptr;
    return !unavailable;
}

Http::~Http() { Shutdown(); }

void Http::Shutdown() {
    while (!active.empty()) Abort(active.back().get(), "aborted: HTTP shut down");
    if (multi) Curl().curl_multi_cleanup(static_cast<CURLM*>(multi));
    multi = nullptr;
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
    const CurlLibrary& curl = Curl();
    CURL* easy = curl.curl_easy_init();
    if (!easy) {
        request->Fail("cannot make a transfer");
        return;
    }
    const long timeoutMs =
        std::isfinite(request->timeout) && request->timeout > 0 ? std::max(1L, std::lround(request->timeout * 1000.0f)) : 15000L;
    const auto limit = static_cast<curl_off_t>(std::min<size_t>(request->maxBytes, size_t(1) << 40));
    curl.curl_easy_setopt(easy, CURLOPT_URL, request->address.c_str());
    curl.curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl.curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl.curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // An announced length over the limit fails before any of the body arrives.
    curl.curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, limit);
    curl.curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl.curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl.curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl.curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl.curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError);
    if (curl.curl_multi_add_handle(static_cast<CURLM*>(multi), easy) != CURLM_OK) {
        curl.curl_easy_cleanup(easy);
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
        const CurlLibrary& curl = Curl();
        curl.curl_multi_remove_handle(static_cast<CURLM*>(multi), static_cast<CURL*>(request->easy));
        curl.curl_easy_cleanup(static_cast<CURL*>(request->easy));
        request->easy = nullptr;
    }
    request->Fail(why);
}

void Http::Finish(WebRequest* request, int curlCode) {
    const CurlLibrary& curl = Curl();
    CURL* easy = static_cast<CURL*>(request->easy);
    long code = 0;
    curl.curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    request->status = code;
    const auto result = static_cast<CURLcode>(curlCode);
    std::string why;
    if (request->overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        why = "response larger than the limit of " + std::to_string(request->maxBytes) + " bytes";
        request->overLimit = true;
        request->body.clear();
    } else if (result != CURLE_OK) {
        why = curl.curl_easy_strerror(result);
        if (request->curlError[0]) why += std::string(" (") + request->curlError + ")";
    } else if (code >= 400) {
        why = "HTTP " + std::to_string(code);
    }
    curl.curl_multi_remove_handle(static_cast<CURLM*>(multi), easy);
    curl.curl_easy_cleanup(easy);
    request->easy = nullptr;
    if (!why.empty()) {
        request->Fail(why);
    } else {
        request->done = true;
    }
}

void Http::PollEvents() {
    if (!multi || active.empty()) return;
    const CurlLibrary& curl = Curl();
    int running = 0;
    const CURLMcode rc = curl.curl_multi_perform(static_cast<CURLM*>(multi), &running);
    if (rc != CURLM_OK) Log::Error(std::string("Http: transfers stalled: ") + curl.curl_multi_strerror(rc));
    int left = 0;
    while (CURLMsg* msg = curl.curl_multi_info_read(static_cast<CURLM*>(multi), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        WebRequest* request = nullptr;
        curl.curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
        if (!request) continue;
        auto it = std::find_if(active.begin(), active.end(), [&](auto& r) { return r.get() == request; });
        if (it == active.end()) continue;
        std::shared_ptr<WebRequest> keep = *it;
        active.erase(it);
        Finish(request, msg->data.result);
    }
}

}  // namespace engine
