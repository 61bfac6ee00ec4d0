/*
 * Drives the engine's HTTP requests against a small socket server in the same process, so status
 * codes, redirects, size limits, timeouts and shutdown are exercised over real loopback
 * connections. One server thread accepts and hands a connection to its own worker, which picks its
 * answer from the request path. On the client side a test sends a request directly, or from a
 * routine on a component, and then runs engine frames until the result shows. The subsystem has to
 * be added to the App before a request is sent, or that request ends at once with an error.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Http.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A tiny HTTP/1.1 server on 127.0.0.1, one thread per connection, each path a behaviour.
class TestServer {
public:
    TestServer() {
        listenFd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the kernel for a free port, so test binaries running side by side do not
        // collide. getsockname below reads back the port it picked, in network byte order.
        addr.sin_port = 0;
        bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listenFd, 16);
        socklen_t len = sizeof addr;
        getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        // Started last: the socket already listens and the port is known, so a URL can be used as
        // soon as the constructor returns.
        acceptor = std::thread([this] { AcceptLoop(); });
    }
    // The order matters. The flag ends the waits, then the acceptor is joined so that no worker
    // can be added while the workers are being joined, and the listening socket is closed only
    // when no thread polls it any more.
    ~TestServer() {
        stop = true;
        acceptor.join();
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& t : workers) t.join();
        close(listenFd);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    int accepted() const { return acceptedCount; }

private:
    // Polls in slices of 20 ms so that a raised stop flag is noticed soon. True means that poll
    // reported something, which may be a hang-up or an error as well as data, so callers still
    // check what accept or recv returns.
    bool Wait(int fd) const {
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    void AcceptLoop() {
        while (Wait(listenFd)) {
            const int fd = accept(listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            ++acceptedCount;
            // Guards the list only. A worker does not take this mutex, so the destructor can join
            // the workers while holding it.
            std::lock_guard<std::mutex> lock(mutex);
            workers.emplace_back([this, fd] {
                Serve(fd);
                close(fd);
            });
        }
    }
    // send may take only part of the buffer, so the loop goes on from where it stopped.
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would end the test binary.
    void Send(int fd, const std::string& s) const {
        size_t at = 0;
        while (at < s.size() && !stop) {
            const ssize_t n = send(fd, s.data() + at, s.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client hung up (a request over its size limit does)
            at += static_cast<size_t>(n);
        }
    }
    void Serve(int fd) {
        std::string request;
        char buf[1024];
        // The headers may arrive in several pieces, so it reads until the blank line that ends
        // them.
        while (request.find("\r\n\r\n") == std::string::npos && Wait(fd)) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        // Cuts out the text between the first two spaces: in "GET /echo/3 HTTP/1.1" start is 4 and
        // the next space is at 11, which leaves the 7 characters "/echo/3".
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        // extra must be whole header lines with their own line ends, because the blank line that
        // closes the headers follows it directly.
        auto reply = [&](const char* status, const std::string& body, const std::string& extra = "") {
            Send(fd, std::string("HTTP/1.1 ") + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\nConnection: close\r\n" + extra + "\r\n" + body);
        };
        if (path == "/ok") {
            reply("200 OK", "hello");
        } else if (path.rfind("/echo/", 0) == 0) {
            reply("200 OK", path.substr(6));
        } else if (path == "/missing") {
            reply("404 Not Found", "nope");
        } else if (path == "/moved") {
            reply("302 Found", "", "Location: /ok\r\n");
        } else if (path == "/stream") {
            // No length announced: only counting what arrives can stop it.
            Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            Send(fd, std::string(64 * 1024, 'x'));
        } else if (path == "/announced") {
            Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 50000\r\nConnection: close\r\n\r\n" + std::string(50000, 'y'));
        } else if (path == "/silent") {
            // Keeps the connection open without a word until the client hangs up (recv gives 0) or
            // the server stops.
            while (Wait(fd)) {
                if (recv(fd, buf, sizeof buf, 0) <= 0) return;
            }
        } else {
            // Paths not listed above end here, which is how "/broken" gets its 500.
            reply("500 Internal Server Error", "");
        }
    }

    int listenFd = -1;
    int port = 0;
    // Written by the destructor's thread and read by the acceptor and the workers, hence atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> acceptedCount{0};
    std::thread acceptor;
    std::mutex mutex;
    std::vector<std::thread> workers;
};

// Awaits a request from a routine. resumed turns true only after the co_await returns, which tells
// a finished request apart from a routine that really went on.
class Fetcher : public Component {
public:
    std::shared_ptr<WebRequest> request;
    bool resumed = false;
    // r is taken by value, so the coroutine frame shares ownership of the request while the
    // routine is suspended.
    Routine Fetch(std::shared_ptr<WebRequest> r) {
        request = r;
        co_await r->Send();
        resumed = true;
    }
};

class HttpTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The App owns the subsystem and http only points at it, so the tests that shut the App
        // down do not use http afterwards.
        http = static_cast<Http*>(App::AddSubsystem(std::make_unique<Http>()));
    }
    // Frames run back to back: transfers take real time, so wait on the wall clock.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        // The deadline turns a hang into a false return, which callers wrap in ASSERT_TRUE. The
        // condition is tested before the first frame, so work that is already done costs no frame.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            App::Frame(kStep);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    Fetcher* Start(std::shared_ptr<WebRequest> r) {
        auto* f = GameObject::Create("Banner")->AddComponent<Fetcher>();
        f->StartRoutine(f->Fetch(std::move(r)));
        return f;
    }

    // A fixture member, so it is built before SetUp and goes after TearDown: the server is still
    // there while the engine closes its connections.
    TestServer server;
    Http* http = nullptr;
};

TEST_F(HttpTest, RoutinesAwaitResponsesAndErrorsCarryTheirCause) {
    struct Case {
        const char* path;
        size_t maxBytes;
        long status;
        const char* error;  // fragment; "" for success
        std::string body;
    };
    // A failed status keeps its body ("nope"), while a body over the limit is dropped and the
    // status stays 200. The limit is inclusive: 50000 announced bytes fail at 1000 and pass at
    // 50000.
    const std::vector<Case> cases = {
        {"/ok", WebRequest::kDefaultMaxBytes, 200, "", "hello"},
        {"/moved", WebRequest::kDefaultMaxBytes, 200, "", "hello"},
        {"/missing", WebRequest::kDefaultMaxBytes, 404, "HTTP 404", "nope"},
        {"/broken", WebRequest::kDefaultMaxBytes, 500, "HTTP 500", ""},
        {"/stream", 1000, 200, "larger than the limit of 1000 bytes", ""},
        {"/announced", 1000, 200, "larger than the limit of 1000 bytes", ""},
        {"/announced", 50000, 200, "", std::string(50000, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + std::string(" limit ") + std::to_string(c.maxBytes));
        auto req = WebRequest::Get(server.Url(c.path));
        req->maxBytes = c.maxBytes;
        Fetcher* f = Start(req);
        // No frame has run since Start, so the routine must still be suspended here.
        EXPECT_FALSE(f->resumed);
        ASSERT_TRUE(RunUntil([&] { return f->resumed; }));
        EXPECT_TRUE(req->isDone());
        EXPECT_EQ(req->responseCode(), c.status);
        if (*c.error == 0)
            EXPECT_EQ(req->error(), "");
        else
            EXPECT_NE(req->error().find(c.error), std::string::npos) << req->error();
        EXPECT_EQ(req->text(), c.body);
        EXPECT_EQ(req->bytes().size(), c.body.size());
    }
    EXPECT_EQ(http->InFlight(), 0);
}

TEST_F(HttpTest, AServerThatNeverAnswersTimesOut) {
    auto req = WebRequest::Get(server.Url("/silent"));
    req->timeout = 0.3f;
    req->Send();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil([&] { return req->isDone(); }));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The clock is read after Send, so the measured time can fall a little short of the 0.3
    // seconds; 0.25 leaves room for that.
    EXPECT_GE(took, 0.25);
    EXPECT_NE(req->error().find("Timeout"), std::string::npos) << req->error();
    EXPECT_EQ(req->responseCode(), 0);
}

TEST_F(HttpTest, RequestsInFlightTogetherEachGetTheirOwnAnswer) {
    std::vector<std::shared_ptr<WebRequest>> reqs;
    for (int i = 0; i < 5; ++i) {
        reqs.push_back(WebRequest::Get(server.Url("/echo/" + std::to_string(i))));
        reqs.back()->Send();
    }
    // The sixth request gets no answer, so it is still in flight when the App shuts down below.
    reqs.push_back(WebRequest::Get(server.Url("/silent")));
    reqs.back()->Send();
    EXPECT_EQ(http->InFlight(), 6);
    ASSERT_TRUE(RunUntil([&] {
        for (int i = 0; i < 5; ++i)
            if (!reqs[i]->isDone()) return false;
        return true;
    }));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(reqs[i]->text(), std::to_string(i));
    EXPECT_FALSE(reqs[5]->isDone());
    // Shutting down ends what is still in flight, once.
    App::Shutdown();
    EXPECT_TRUE(reqs[5]->isDone());
    EXPECT_EQ(reqs[5]->error(), "aborted: HTTP shut down");
}

TEST_F(HttpTest, BadAddressesFailAtOnceWithoutReachingTheNetwork) {
    for (const char* url : {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://"}) {
        SCOPED_TRACE(url);
        LogCapture log;
        auto req = WebRequest::Get(url);
        auto awaiter = req->Send();
        // Ready straight after Send means a co_await would not suspend: the failure is settled
        // inside Send, without a frame.
        EXPECT_TRUE(awaiter.await_ready());
        EXPECT_EQ(req->error(), "not an http or https address");
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "not an http or https address"));
    }
    App::Shutdown();
    auto req = WebRequest::Get(server.Url("/ok"));
    req->Send();
    EXPECT_EQ(req->error(), "no HTTP subsystem");
    EXPECT_EQ(server.accepted(), 0);
}

TEST_F(HttpTest, ARequestOutlivesTheRoutineThatAwaitedIt) {
    auto req = WebRequest::Get(server.Url("/ok"));
    Fetcher* f = Start(req);
    // Takes the component and its routine away at the end of the frame. The request goes on, and
    // req keeps it alive for the checks.
    GameObject::Destroy(f->gameObject());
    ASSERT_TRUE(RunUntil([&] { return req->isDone(); }));
    EXPECT_EQ(req->text(), "hello");

    auto aborted = WebRequest::Get(server.Url("/silent"));
    aborted->Send();
    // Ends the request on the spot: no frame runs before the checks, and it no longer counts as in
    // flight.
    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->error(), "aborted");
    EXPECT_EQ(http->InFlight(), 0);
}

}  // namespace
