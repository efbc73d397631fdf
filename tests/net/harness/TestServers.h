// Servers for the network tests, all on loopback and started by the tests themselves: the
// real game server in this process (SQLite in a temporary folder, or PostgreSQL in one), and
// a scripted stand-in that misbehaves on purpose.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "engine/net/Http.h"

namespace testnet {

// A folder removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tilerise-net-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// One PostgreSQL server for the whole test program, in a temporary folder, reached through
// a socket in that folder (no port). Postgres refuses to run as root, so under root (CI) it
// runs as "nobody", which owns the folder.
class Postgres {
public:
    // The shared instance; started on first use. available() false says why in reason().
    static Postgres& Instance();
    ~Postgres();

    bool available() const { return !conninfo_.empty(); }
    const std::string& reason() const { return reason_; }
    // A fresh, empty database of its own for each caller.
    std::string NewDatabase();

private:
    Postgres();
    int Run(const std::string& command) const;

    std::string dir_, bin_, conninfo_, reason_, asUser_;
    int databases_ = 0;
};

// The game server running in this process on a free port, until destroyed.
class RunningServer {
public:
    explicit RunningServer(std::string database, size_t threads = 16);
    ~RunningServer();

    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    std::string BaseUrl() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/request/";
    }
    server::GameServer& server() { return *server_; }
    const std::string& error() const { return error_; }

private:
    std::unique_ptr<server::GameServer> server_;
    std::thread thread_;
    int port_ = -1;
    std::string error_;
};

// A server that answers every request the way `behaviour` says, on a free loopback port.
class FakeServer {
public:
    enum class Mode {
        Answer,        // 200 with body
        Status500,     // 500 Internal Server Error
        Close,         // reads the request, closes without a word
        Silent,        // reads the request, never answers
        Drip,          // 200 with body, one byte every 5 ms
        HugeLength,    // 200 announcing and sending 50 MB
        HugeNoLength,  // 200 without a length, 50 MB then closes
    };

    FakeServer();
    ~FakeServer();

    void Set(Mode mode, std::string body = {});
    std::string BaseUrl() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/request/";
    }
    int port() const { return port_; }
    int requests() const { return requests_; }
    // The last request as received: head and body.
    std::string lastRequest() const;

private:
    void Serve(int fd);

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Answer;
    std::string body_, last_;
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};

// Polls the backend until the exchange ends or limit passes (no frames run here).
bool WaitFor(engine::HttpExchange& exchange, double limitSeconds = 15);

// Raw HTTP over one new loopback connection: sends request, reads until the server closes
// or limit passes; returns what arrived.
std::string RawExchange(int port, const std::string& request, double limitSeconds = 10);

// A POST of body to path as a well-behaved client would send it.
std::string PostText(const std::string& path, const std::string& body);

}  // namespace testnet
