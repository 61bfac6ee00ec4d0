/*
 * Answers HTTP requests on the loopback address, first from routes set by the caller, then from
 * files of one folder. The constructor binds, listens and starts the accept thread, which hands
 * every connection to its own worker thread; a worker reads one request, picks an answer, sends it
 * and closes. One mutex guards the routes, the counters and the worker list, while the atomic stop
 * flag ends the loops. Routes may change while the server runs, because a worker copies its route
 * under the lock.
 */
#include "HttpFolderServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace bannerdev {

namespace {

std::string ContentType(const std::string& path) {
    auto ends = [&](const char* e) {
        const std::string ext(e);
        // The size test comes first because the subtraction is unsigned and would wrap for a path
        // shorter than the extension.
        return path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
    };
    if (ends(".png")) return "image/png";
    if (ends(".jpg")) return "image/jpeg";
    if (ends(".mp4")) return "video/mp4";
    if (ends(".avi")) return "video/x-msvideo";
    return "text/plain; charset=utf-8";
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Only plain names of the served folder: no path separators, no dot files.
bool PlainName(const std::string& name) {
    // A leading dot is refused here and a slash below, so "../x" fails on both counts.
    if (name.empty() || name[0] == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return false;
    return true;
}

}  // namespace

HttpFolderServer::HttpFolderServer(std::string folder_, int port) : folder(std::move(folder_)) {
    listenFd = socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd < 0) return;
    int one = 1;
    setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // On failure listenFd goes back to -1, which is what listening() tests, and no thread is
    // started.
    if (bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd, 32) != 0) {
        close(listenFd);
        listenFd = -1;
        return;
    }
    socklen_t len = sizeof addr;
    // With port 0 the system picks the port, so the real number is read back for port() and Url().
    getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    boundPort = ntohs(addr.sin_port);
    acceptor = std::thread([this] { AcceptLoop(); });
}

HttpFolderServer::~HttpFolderServer() { Stop(); }

void HttpFolderServer::Stop() {
    // Only the first call does the work; the destructor's call after an explicit Stop returns
    // here.
    if (stopping.exchange(true)) return;
    // The acceptor ends first, so no worker can be added after the list is swapped out.
    if (acceptor.joinable()) acceptor.join();
    std::vector<std::thread> running;
    {
        std::lock_guard lock(mutex);
        // The joins run without the mutex, since a worker may still need it in Serve to count its
        // request; joining under the lock would deadlock.
        running.swap(workers);
    }
    for (auto& t : running) t.join();
    if (listenFd >= 0) close(listenFd);
    listenFd = -1;
}

std::string HttpFolderServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(boundPort) + path;
}

void HttpFolderServer::SetRoute(const std::string& path, Route route) {
    std::lock_guard lock(mutex);
    routes[path] = std::move(route);
}

void HttpFolderServer::ClearRoutes() {
    std::lock_guard lock(mutex);
    routes.clear();
}

int HttpFolderServer::Requests(const std::string& path) const {
    std::lock_guard lock(mutex);
    auto it = counts.find(path);
    return it == counts.end() ? 0 : it->second;
}

int HttpFolderServer::TotalRequests() const {
    std::lock_guard lock(mutex);
    return total;
}

bool HttpFolderServer::WaitReadable(int fd) const {
    while (!stopping) {
        pollfd p{fd, POLLIN, 0};
        // The 20 ms timeout is how often the stop flag is looked at. A hang-up also counts as
        // readable, and the recv that follows reports it.
        if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
}

void HttpFolderServer::AcceptLoop() {
    while (WaitReadable(listenFd)) {
        const int fd = accept(listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex);
        workers.emplace_back([this, fd] {
            Serve(fd);
            close(fd);
        });
    }
}

void HttpFolderServer::Send(int fd, const std::string& data) const {
    size_t at = 0;
    while (at < data.size() && !stopping) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the process. A send may take only part of the data, hence the offset.
        const ssize_t n = send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client hung up (a body over its limit makes it)
        at += static_cast<size_t>(n);
    }
}

void HttpFolderServer::Serve(int fd) {
    std::string request;
    char buf[2048];
    // The header may arrive in pieces. The cap is tested before each read, so a request can reach
    // 16383 + 2048 = 18431 bytes.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 && WaitReadable(fd)) {
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, static_cast<size_t>(n));
    }
    const size_t start = request.find(' ');
    if (start == std::string::npos) return;
    // "GET /banner.txt?x=1 HTTP/1.1" gives "/banner.txt?x=1" here and "/banner.txt" after the next
    // line; the method is not looked at.
    std::string path = request.substr(start + 1, request.find(' ', start + 1) - start - 1);
    path = path.substr(0, path.find_first_of("?#"));
    Route route;
    bool routed = false;
    {
        // Counting happens before the answer is chosen, so 404s and silent routes count too.
        std::lock_guard lock(mutex);
        ++counts[path];
        ++total;
        if (auto it = routes.find(path); it != routes.end()) {
            route = it->second;
            routed = true;
        }
    }
    if (!routed) {
        // "/" leaves an empty name, which PlainName refuses, so it gets a 404.
        const std::string name = path.size() > 1 ? path.substr(1) : "";
        std::ifstream in(folder + "/" + name, std::ios::binary);
        if (folder.empty() || !PlainName(name) || !in) {
            route.status = 404;
            route.body = "not found\n";
        } else {
            std::stringstream s;
            s << in.rdbuf();
            route.body = s.str();
        }
    }
    if (route.silent) {
        // Reads whatever comes and never answers, until the client gives up or the server stops.
        while (WaitReadable(fd))
            if (recv(fd, buf, sizeof buf, 0) <= 0) return;
        return;
    }
    // A 10-byte body announced as 100 is sent as it is, and the connection then closes 90 bytes
    // short.
    const size_t length = route.announcedLength ? route.announcedLength : route.body.size();
    Send(fd, "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) +
                 "\r\nContent-Type: " + ContentType(path) + "\r\nContent-Length: " + std::to_string(length) +
                 "\r\nConnection: close\r\n\r\n");
    if (route.trickleBytes == 0) {
        Send(fd, route.body);
        return;
    }
    // A 10-byte body with trickleBytes 4 goes out as 4, 4 and 2 bytes, with a wait after each
    // piece.
    for (size_t at = 0; at < route.body.size() && !stopping; at += route.trickleBytes) {
        Send(fd, route.body.substr(at, route.trickleBytes));
        // Sleeps in short steps so that Stop is never held up.
        const auto until = std::chrono::steady_clock::now() + route.trickleEvery;
        while (!stopping && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 0) > 0 && recv(fd, buf, sizeof buf, MSG_DONTWAIT) == 0) return;  // the client left
    }
}

}  // namespace bannerdev
