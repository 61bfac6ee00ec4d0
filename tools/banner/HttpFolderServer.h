// A small HTTP/1.1 server on 127.0.0.1 for banner development and tests: it serves the files of
// one folder, and any path can be given a behaviour of its own (a fixed answer, silence, a body
// that trickles), which is how tests play a hostile server. One thread per connection; every
// loop is bounded by the stop flag and short poll timeouts.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bannerdev {

struct Route {
    int status = 200;
    std::string body;
    // Accept the request and never answer.
    bool silent = false;
    // Send the body this many bytes at a time, one piece per `trickleEvery` (0: all at once).
    size_t trickleBytes = 0;
    std::chrono::milliseconds trickleEvery{1000};
    // Announce this length instead of the body's (0: the body's own).
    size_t announcedLength = 0;

    static Route Answer(std::string body, int status = 200) {
        Route r;
        r.body = std::move(body);
        r.status = status;
        return r;
    }
    static Route Silent() {
        Route r;
        r.silent = true;
        return r;
    }
    static Route Trickle(std::string body, size_t bytes) {
        Route r = Answer(std::move(body));
        r.trickleBytes = bytes;
        return r;
    }
    static Route Announcing(std::string body, size_t length) {
        Route r = Answer(std::move(body));
        r.announcedLength = length;
        return r;
    }
};

class HttpFolderServer {
public:
    // Listens on 127.0.0.1:port (0 picks a free port); serves files of `folder` ("" for none).
    explicit HttpFolderServer(std::string folder = "", int port = 0);
    ~HttpFolderServer();
    HttpFolderServer(const HttpFolderServer&) = delete;
    HttpFolderServer& operator=(const HttpFolderServer&) = delete;

    bool listening() const { return listenFd >= 0; }
    int port() const { return boundPort; }
    std::string Url(const std::string& path) const;
    // Gives `path` (without query) a behaviour of its own; it wins over the folder.
    void SetRoute(const std::string& path, Route route);
    void ClearRoutes();
    // Requests that reached each path, and in all.
    int Requests(const std::string& path) const;
    int TotalRequests() const;
    // Stops accepting and ends every connection (also done by the destructor).
    void Stop();

private:
    void AcceptLoop();
    void Serve(int fd);
    bool WaitReadable(int fd) const;
    void Send(int fd, const std::string& data) const;

    std::string folder;
    int listenFd = -1;
    int boundPort = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::map<std::string, Route> routes;
    std::map<std::string, int> counts;
    int total = 0;
    std::vector<std::thread> workers;
    std::thread acceptor;
};

}  // namespace bannerdev
