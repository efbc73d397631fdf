// The game server over HTTP: POST <prefix><command> with a JSON request record.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "GameStore.h"

namespace httplib {
class Server;
}

namespace server {

struct ServerOptions {
    std::string host = "127.0.0.1";  // loopback unless told otherwise
    int port = 3000;                 // 0: any free port
    // A SQLite file, or "postgres:CONNINFO" / "postgresql://..." for a shared PostgreSQL.
    std::string database = "tilerise-server.db";
    std::string prefix = "/request/";
    // Worker threads; each keeps its own database connection. 0: 8 per core, at least 32.
    size_t threads = 0;
    // Database connections at most. 0: one per worker with SQLite, 16 with PostgreSQL (whose
    // max_connections, 100 by default, several servers share).
    size_t connections = 0;
    // Request records are a few hundred bytes; anything larger is refused with 413.
    size_t maxBodyBytes = 64 * 1024;
    // A client that sends nothing for this long is disconnected (slow clients cannot hold
    // a worker for ever).
    int readTimeoutSeconds = 5;
};

class GameServer {
public:
    explicit GameServer(ServerOptions options);
    ~GameServer();

    // Opens the database (creating its tables) and binds the address. False with why set.
    bool Bind(std::string& why);
    int port() const { return port_; }
    // Serves until Stop; returns false when serving failed.
    bool Run();
    void Stop();
    bool IsRunning() const;

    size_t requestsServed() const { return served_; }

private:
    class Pool;
    ServerOptions options_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<Pool> pool_;
    int port_ = -1;
    std::atomic<size_t> served_{0};
};

}  // namespace server
