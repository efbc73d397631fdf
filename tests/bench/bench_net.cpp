// The server client's cost to a frame while a transfer runs: one poll of the curl backend
// with an exchange in flight that receives a few bytes now and then (goal: under 20 µs).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/net/Http.h"
#include "engine/net/native/CurlTransport.h"

namespace {

// Accepts one connection, reads the request and answers one byte every 2 ms, for ever.
class TricklingServer {
public:
    TricklingServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 4);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TricklingServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }

private:
    void Serve() {
        int client = -1;
        while (!stop_ && client < 0) {
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) > 0) client = ::accept(fd_, nullptr, nullptr);
        }
        if (client < 0) return;
        char buffer[4096];
        ::recv(client, buffer, sizeof buffer, 0);
        const char head[] = "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n";
        ::send(client, head, sizeof head - 1, MSG_NOSIGNAL);
        while (!stop_) {
            ::send(client, "x", 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ::close(client);
    }

    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_PollWhileATransferRuns(benchmark::State& state) {
    TricklingServer server;
    engine::Http::SetTransport(engine::MakeCurlTransport());
    engine::HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/request/config";
    request.body = R"({"packageName":"com.quillbarn.tilerise"})";
    request.timeoutSeconds = 3600;
    request.maxResponseBytes = size_t{1} << 30;
    auto exchange = engine::Http::Post(request);
    // Connected and receiving before the measurement starts.
    for (int i = 0; i < 200; ++i) {
        engine::Http::PollNow();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state) {
        engine::Http::PollNow();
        benchmark::DoNotOptimize(exchange->done());
    }
    if (exchange->done()) state.SkipWithError(("transfer ended: " + exchange->error()).c_str());
    engine::Http::SetTransport(nullptr);
}
BENCHMARK(BM_PollWhileATransferRuns)->Unit(benchmark::kMicrosecond);

}  // namespace
