// The libcurl transport: curl's multi interface, driven without blocking once a frame.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

// Calls go through the table below, not the type-checking macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <SDL_loadso.h>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/net/HttpTransport.h"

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

class CurlTransport final : public HttpTransport {
public:
    explicit CurlTransport(CURLM* set) : multi(set) {}
    ~CurlTransport() override {
        for (auto& [request, transfer] : transfers) Drop(transfer);
        Curl().curl_multi_cleanup(multi);
    }

    bool Start(WebRequest& request, std::string& why) override {
        const CurlLibrary& curl = Curl();
        CURL* easy = curl.curl_easy_init();
        if (!easy) {
            why = "cannot make a transfer";
            return false;
        }
        Transfer& t = transfers[&request];
        t.easy = easy;
        const float timeout = Timeout(request);
        const long timeoutMs = std::isfinite(timeout) && timeout > 0 ? std::max(1L, std::lround(timeout * 1000.0f)) : 15000L;
        const auto limit = static_cast<curl_off_t>(std::min<size_t>(Limit(request), size_t(1) << 40));
        curl.curl_easy_setopt(easy, CURLOPT_URL, Address(request).c_str());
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
        curl.curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
        curl.curl_easy_setopt(easy, CURLOPT_PRIVATE, &request);
        curl.curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
        if (curl.curl_multi_add_handle(multi, easy) != CURLM_OK) {
            curl.curl_easy_cleanup(easy);
            transfers.erase(&request);
            why = "cannot start the transfer";
            return false;
        }
        return true;
    }

    void Cancel(WebRequest& request) override {
        auto it = transfers.find(&request);
        if (it == transfers.end()) return;
        Drop(it->second);
        transfers.erase(it);
    }

    void Poll(const std::function<void(WebRequest&, const std::string&)>& ended) override {
        if (transfers.empty()) return;
        const CurlLibrary& curl = Curl();
        int running = 0;
        const CURLMcode rc = curl.curl_multi_perform(multi, &running);
        if (rc != CURLM_OK) Log::Error(std::string("Http: transfers stalled: ") + curl.curl_multi_strerror(rc));
        int left = 0;
        while (CURLMsg* msg = curl.curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            WebRequest* request = nullptr;
            curl.curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
            auto it = request ? transfers.find(request) : transfers.end();
            if (it == transfers.end()) continue;
            const std::string why = Outcome(*request, it->second, msg->data.result);
            Drop(it->second);
            transfers.erase(it);
            ended(*request, why);
        }
    }

private:
    struct Transfer {
        CURL* easy = nullptr;
        char error[CURL_ERROR_SIZE] = {};
    };

    static size_t WriteBody(char* data, size_t size, size_t count, void* user) {
        const size_t n = size * count;
        if (!Accept(*static_cast<WebRequest*>(user), data, n)) return 0;  // curl ends the transfer with a write error
        return n;
    }

    // "" for a good response, else what went wrong; the status is set either way.
    static std::string Outcome(WebRequest& request, const Transfer& t, CURLcode result) {
        long code = 0;
        Curl().curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        SetStatus(request, code);
        if (OverLimit(request) || result == CURLE_FILESIZE_EXCEEDED) {
            DropOverLimit(request);
            return "response larger than the limit of " + std::to_string(Limit(request)) + " bytes";
        }
        if (result != CURLE_OK) {
            std::string why = Curl().curl_easy_strerror(result);
            if (t.error[0]) why += std::string(" (") + t.error + ")";
            return why;
        }
        if (code >= 400) return "HTTP " + std::to_string(code);
        return "";
    }

    void Drop(Transfer& t) {
        Curl().curl_multi_remove_handle(multi, t.easy);
        Curl().curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    CURLM* multi;
    // A node map: the error buffers curl writes into stay where they are.
    std::map<WebRequest*, Transfer> transfers;
};

}  // namespace

std::unique_ptr<HttpTransport> OpenHttpTransport(std::string& why) {
    const CurlLibrary& curl = Curl();
    if (!curl.error.empty()) {
        why = curl.error;
        return nullptr;
    }
    CURLM* multi = curl.curl_multi_init();
    if (!multi) {
        why = "libcurl could not make a transfer set";
        return nullptr;
    }
    return std::make_unique<CurlTransport>(multi);
}

}  // namespace engine
