/*
 * Starts and stops the servers that network tests talk to, and gives the tests small clients to
 * reach them. Postgres is driven through shell commands and hands out database strings in the form
 * RunningServer takes, which runs the game server on its own thread. FakeServer accepts on one
 * thread and serves each connection on another; a stop flag ends their loops, and a mutex guards
 * the scripted answer and the last request. WaitFor drives the engine's HTTP client from the
 * calling thread, while RawExchange uses a plain socket.
 */
#include "TestServers.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>

namespace testnet {

namespace {

// Seconds on the steady clock, so a change of the system time cannot stretch or cut a deadline.
// Only differences between two calls mean anything.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Returns a listening socket that the caller must close, or -1 with port left as it was.
int ListenLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 64) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t length = sizeof address;
    // The address was bound with port 0, which lets the kernel pick a free one; this reads back
    // which it chose.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a closed peer into an error return; the default SIGPIPE would end the whole test program.
bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// Quotes for the shell without escaping, so a single quote inside the text ends the quoting early.
std::string Quote(const std::string& text) { return "'" + text + "'"; }

}  // namespace

// ---- PostgreSQL ----

Postgres& Postgres::Instance() {
    // Built on the first call and destroyed at program exit, which is when the database server is
    // stopped.
    static Postgres instance;
    return instance;
}

// Each failing step stores its reason and returns early. conninfo_ is set last, so available() is
// true only once the server has started.
Postgres::Postgres() {
    for (const char* candidate : {"/usr/lib/postgresql/15/bin", "/usr/lib/postgresql/16/bin",
                                  "/usr/lib/postgresql/14/bin"}) {
        if (std::filesystem::exists(std::string(candidate) + "/initdb")) {
            bin_ = candidate;
            break;
        }
    }
    if (bin_.empty()) {
        reason_ = "no PostgreSQL server binaries (initdb, pg_ctl) under /usr/lib/postgresql";
        return;
    }
    std::string pattern = "/tmp/tilerise-pg-XXXXXX";
    // mkdtemp replaces the X's in place. dir_ is filled in only after it succeeds, so the
    // destructor never removes a folder that was not made here.
    if (!mkdtemp(pattern.data())) {
        reason_ = "cannot make a temporary folder";
        return;
    }
    dir_ = pattern;
    if (geteuid() == 0) {
        // Postgres will not run as root: the folder goes to an unprivileged user.
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            reason_ = "running as root and cannot hand the folder to nobody";
            return;
        }
        asUser_ = "runuser -u nobody -- ";
    }
    const std::string data = dir_ + "/data";
    if (Run(asUser_ + bin_ + "/initdb -A trust -U tilerise -E UTF8 --no-sync -D " + Quote(data) +
            " >" + Quote(dir_ + "/initdb.log") + " 2>&1") != 0) {
        reason_ = "initdb failed (see " + dir_ + "/initdb.log)";
        return;
    }
    // The pair of quotes closes and reopens those added by Quote, so pg_ctl receives
    // listen_addresses= with an empty value, which turns TCP off. -k puts the socket into dir_.
    const std::string options = "-c listen_addresses='' -k " + dir_ +
                                " -c fsync=off -c synchronous_commit=off -c max_connections=300";
    // -w waits, for up to 60 seconds, until the server is up, so createdb can run straight
    // afterwards.
    if (Run(asUser_ + bin_ + "/pg_ctl -w -t 60 -D " + Quote(data) + " -l " +
            Quote(dir_ + "/server.log") + " -o " + Quote(options) + " start >/dev/null 2>&1") !=
        0) {
        reason_ = "pg_ctl start failed (see " + dir_ + "/server.log)";
        return;
    }
    // libpq takes a host that starts with a slash as the folder of a Unix socket.
    conninfo_ = "host=" + dir_ + " user=tilerise";
}

Postgres::~Postgres() {
    // The server must be down before its folder is removed. Immediate mode skips the orderly
    // shutdown, which does not matter for data about to be deleted.
    if (!conninfo_.empty())
        Run(asUser_ + bin_ + "/pg_ctl -w -m immediate -D " + Quote(dir_ + "/data") +
            " stop >/dev/null 2>&1");
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

// Gives the command's exit code, or -1 if the shell did not exit normally.
int Postgres::Run(const std::string& command) const {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Postgres::NewDatabase() {
    // The process id keeps names of different test runs apart and the counter those within one
    // run: process 4321 gets t4321_1, then t4321_2.
    const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
    if (Run(bin_ + "/createdb -h " + Quote(dir_) + " -U tilerise " + name + " >/dev/null 2>&1") !=
        0)
        return {};
    return "postgres:" + conninfo_ + " dbname=" + name;
}

// ---- the game server ----

RunningServer::RunningServer(std::string database, size_t threads) {
    server::ServerOptions options;
    options.port = 0;
    options.database = std::move(database);
    options.threads = threads;
    options.readTimeoutSeconds = 1;
    server_ = std::make_unique<server::GameServer>(options);
    // On failure port_ stays -1, so ok() is false, and no thread is started.
    if (!server_->Bind(error_)) return;
    port_ = server_->port();
    thread_ = std::thread([this] { server_->Run(); });
    // Waits up to about a second (500 times 2 ms) for the server loop to run, so a test does not
    // normally begin before it.
    for (int i = 0; i < 500 && !server_->IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

RunningServer::~RunningServer() {
    // The thread exists only if Bind succeeded. Stop has to come before join, which waits for Run
    // to return.
    if (thread_.joinable()) {
        server_->Stop();
        thread_.join();
    }
}

// ---- the scripted stand-in ----

FakeServer::FakeServer() {
    listen_ = ListenLoopback(port_);
    acceptor_ = std::thread([this] {
        while (!stop_) {
            pollfd waiting{listen_, POLLIN, 0};
            // The 20 ms timeout lets the loop look at stop_ again even when nobody connects.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    });
}

FakeServer::~FakeServer() {
    stop_ = true;
    // Once the acceptor has ended workers_ can no longer grow, so it is walked without the lock.
    // The listening socket is closed after every thread that could use it.
    acceptor_.join();
    for (std::thread& worker : workers_) worker.join();
    ::close(listen_);
}

// A connection already past reading its request keeps the mode and body it copied; the change
// applies to later ones.
void FakeServer::Set(Mode mode, std::string body) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
    body_ = std::move(body);
}

std::string FakeServer::lastRequest() const {
    std::lock_guard lock(mutex_);
    return last_;
}

void FakeServer::Serve(int fd) {
    // The request: its head, then as many body bytes as it announces.
    std::string request;
    char buffer[4096];
    // No limit until the whole head has arrived.
    size_t want = std::string::npos;
    while (!stop_ && request.size() < want) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 20) <= 0) continue;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<size_t>(got));
        const size_t head = request.find("\r\n\r\n");
        if (head != std::string::npos && want == std::string::npos) {
            size_t length = 0;
            const size_t at = request.find("Content-Length: ");
            // 16 is the length of "Content-Length: ". With the head ending at 100 and a length of
            // 20, want is 100 + 4 + 20 = 124 bytes. A match after the head belongs to the body and
            // is ignored.
            if (at != std::string::npos && at < head) length = std::stoul(request.substr(at + 16));
            want = head + 4 + length;
        }
    }
    Mode mode;
    std::string body;
    {
        // Copied under the lock and used outside it, so a slow or silent answer does not block Set
        // or lastRequest.
        std::lock_guard lock(mutex_);
        last_ = request;
        mode = mode_;
        body = body_;
    }
    // Counted before the answer goes out, so a client that has its answer also finds its request
    // counted. A connection that ends early counts too.
    ++requests_;
    const std::string ok =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
    switch (mode) {
        case Mode::Answer: {
            const std::string answer =
                ok + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
            SendAll(fd, answer.data(), answer.size());
            break;
        }
        case Mode::Status500: {
            const std::string answer =
                "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\nConnection: "
                "close\r\n\r\noops!";
            SendAll(fd, answer.data(), answer.size());
            break;
        }
        case Mode::Close:
            break;
        case Mode::Silent:
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            break;
        case Mode::Drip: {
            const std::string answer =
                ok + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
            for (char c : answer) {
                // At 5 ms a byte, a 200-byte answer takes at least a second. Both a stop and a
                // client that hangs up end it early.
                if (stop_ || !SendAll(fd, &c, 1)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            break;
        }
        case Mode::HugeLength:
        case Mode::HugeNoLength: {
            // 50 * 2^20 = 52,428,800 bytes, sent below as 800 chunks of 64 KiB unless the client
            // hangs up first.
            constexpr size_t kHuge = size_t{50} << 20;
            std::string head = ok;
            if (mode == Mode::HugeLength)
                head += "Content-Length: " + std::to_string(kHuge) + "\r\n";
            head += "\r\n";
            if (!SendAll(fd, head.data(), head.size())) break;
            const std::string chunk(64 * 1024, 'x');
            for (size_t sent = 0; sent < kHuge && !stop_; sent += chunk.size())
                if (!SendAll(fd, chunk.data(), chunk.size())) break;
            break;
        }
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

// Nothing else drives the client here, so the exchange moves on only through these PollNow calls.
// Returns false if the limit passes first.
bool WaitFor(engine::HttpExchange& exchange, double limitSeconds) {
    const double until = Now() + limitSeconds;
    while (!exchange.done() && Now() < until) {
        engine::Http::PollNow();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return exchange.done();
}

// Returns an empty string when the connection fails, and whatever has arrived so far when the
// limit passes.
std::string RawExchange(int port, const std::string& request, double limitSeconds) {
    const int fd = ConnectLoopback(port);
    if (fd < 0) return {};
    SendAll(fd, request.data(), request.size());
    std::string answer;
    char buffer[4096];
    const double until = Now() + limitSeconds;
    while (Now() < until) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 50) <= 0) continue;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        answer.append(buffer, static_cast<size_t>(got));
        // One answer is enough: stop once its announced body is in.
        const size_t head = answer.find("\r\n\r\n");
        // An answer without this header has no known end, so reading goes on until the server
        // closes or time runs out.
        const size_t at = answer.find("Content-Length: ");
        if (head != std::string::npos && at != std::string::npos && at < head &&
            answer.size() >= head + 4 + std::stoul(answer.substr(at + 16)))
            break;
    }
    ::close(fd);
    return answer;
}

// The length counts the body's bytes. Connection: close asks the server to hang up after
// answering, which also ends the reading in RawExchange.
std::string PostText(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/json\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

}  // namespace testnet
