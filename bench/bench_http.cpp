// What the HTTP subsystem costs a frame while five requests wait on a slow server.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/net/Http.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

using namespace engine;

namespace {

// The kernel completes connections into the backlog of a socket that never accepts: each request
// connects, sends, and then waits for an answer that never comes.
class SilentServer {
public:
    SilentServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd, 16);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~SilentServer() { close(fd); }
    std::string Url(int i) const { return "http://127.0.0.1:" + std::to_string(port) + "/banner" + std::to_string(i); }

private:
    int fd = -1;
    int port = 0;
};

void BM_HttpPollFiveInFlight(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    SilentServer server;
    auto* http = static_cast<Http*>(App::AddSubsystem(std::make_unique<Http>()));
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 5; ++i) {
        requests.push_back(WebRequest::Get(server.Url(i)));
        requests.back()->timeout = 600;
        requests.back()->Send();
    }
    for (int i = 0; i < 20; ++i) http->PollEvents();  // connected and sent before timing starts
    for (auto _ : state) http->PollEvents();
    state.counters["inFlight"] = http->InFlight();
    App::Shutdown();
}
BENCHMARK(BM_HttpPollFiveInFlight)->Unit(benchmark::kMicrosecond);

void BM_HttpPollIdle(benchmark::State& state) {
    auto* http = static_cast<Http*>(App::AddSubsystem(std::make_unique<Http>()));
    for (auto _ : state) http->PollEvents();
    App::Shutdown();
}
BENCHMARK(BM_HttpPollIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
