// The HTTP transport in the browser: every request is the page's own fetch (emscripten's fetch
// library). The browser finishes transfers between frames; Poll hands the finished ones on, so a
// request ends at a frame boundary as on the desktop. The page's origin and the server's CORS
// headers decide what may be read, as for any page.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"
#include "engine/web/WebPage.h"

namespace engine {

namespace {

// Transfers the browser finished since the last poll; the one being closed by Cancel (its
// callback comes at once and is not a finish) is left out.
std::vector<emscripten_fetch_t*> finished;
emscripten_fetch_t* closing = nullptr;

// Called by the page's fetch between frames.
void OnDone(emscripten_fetch_t* fetch) {
    web::RunFromPage("a finished transfer", [fetch] {
        if (fetch != closing) finished.push_back(fetch);
    });
}

void Close(emscripten_fetch_t* fetch) {
    closing = fetch;
    emscripten_fetch_close(fetch);
    closing = nullptr;
    finished.erase(std::remove(finished.begin(), finished.end(), fetch), finished.end());
}

class FetchTransport final : public HttpTransport {
public:
    ~FetchTransport() override {
        for (auto& [request, fetch] : transfers) Close(fetch);
    }

    bool Start(WebRequest& request, std::string& why) override {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.onsuccess = OnDone;
        attr.onerror = OnDone;
        const float timeout = Timeout(request);
        attr.timeoutMSecs = std::isfinite(timeout) && timeout > 0
                                ? static_cast<unsigned long>(std::max(1.0, std::round(timeout * 1000.0)))
                                : 15000UL;
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, Address(request).c_str());
        if (!fetch) {
            why = "cannot start the transfer";
            return false;
        }
        transfers[&request] = fetch;
        return true;
    }

    void Cancel(WebRequest& request) override {
        auto it = transfers.find(&request);
        if (it == transfers.end()) return;
        Close(it->second);
        transfers.erase(it);
    }

    void Poll(const std::function<void(WebRequest&, const std::string&)>& ended) override {
        if (finished.empty()) return;
        std::vector<emscripten_fetch_t*> done;
        done.swap(finished);
        for (emscripten_fetch_t* fetch : done) {
            auto it = std::find_if(transfers.begin(), transfers.end(), [&](auto& t) { return t.second == fetch; });
            if (it == transfers.end()) continue;
            WebRequest& request = *it->first;
            transfers.erase(it);
            const std::string why = Outcome(request, fetch);
            Close(fetch);
            ended(request, why);
        }
    }

private:
    // "" for a good response, else what went wrong; the status and the body are set either way.
    static std::string Outcome(WebRequest& request, emscripten_fetch_t* fetch) {
        SetStatus(request, fetch->status);
        if (fetch->numBytes > Limit(request) || !Accept(request, fetch->data ? fetch->data : "",
                                                         static_cast<size_t>(fetch->numBytes))) {
            DropOverLimit(request);
            return "response larger than the limit of " + std::to_string(Limit(request)) + " bytes";
        }
        if (fetch->status == 0)
            return std::string("the browser's fetch failed") +
                   (fetch->statusText[0] ? std::string(" (") + fetch->statusText + ")" : "");
        if (fetch->status >= 400) return "HTTP " + std::to_string(fetch->status);
        return "";
    }

    std::map<WebRequest*, emscripten_fetch_t*> transfers;
};

}  // namespace

std::unique_ptr<HttpTransport> OpenHttpTransport(std::string&) { return std::make_unique<FetchTransport>(); }

}  // namespace engine
