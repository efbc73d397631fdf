/*
 * Serves the game's commands over HTTP, with a fixed set of worker threads borrowing database
 * connections from a shared pool. Bind has to succeed before Run: it creates the tables, sets up
 * the routes and handlers and takes the port. A request then goes from the route to the pool for a
 * store, through HandleCommand, and the store goes back before the reply is filled in. The pool's
 * mutex guards its list of idle stores and its count of made ones; the request counter is atomic
 * because the workers share it.
 */
#include "GameServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <condition_variable>
#include <thread>

#include "Protocol.h"

namespace server {

namespace {
size_t WorkerCount(const ServerOptions& options) {
    if (options.threads > 0) return options.threads;
    // With 4 hardware threads this gives 32, with 8 it gives 64. hardware_concurrency may return 0
    // when the number is unknown, and the minimum covers that too.
    return std::max<size_t>(32, 8 * std::thread::hardware_concurrency());
}

size_t ConnectionLimit(const ServerOptions& options) {
    if (options.connections > 0) return options.connections;
    const bool postgres = options.database.starts_with("postgres");
    // A worker holds at most one connection at a time, so more connections than workers would
    // never be used: 8 threads on PostgreSQL get 8 connections, 32 threads get 16.
    return postgres ? std::min<size_t>(16, WorkerCount(options)) : WorkerCount(options);
}
}  // namespace

// Database connections shared by the workers, made when first needed, at most `limit` of
// them: PostgreSQL refuses connections past its max_connections, and several servers share
// it. A worker that finds none free waits for one.
class GameServer::Pool {
public:
    Pool(std::string where, size_t limit) : where_(std::move(where)), limit_(limit) {}

    std::unique_ptr<GameStore> Take() {
        {
            std::unique_lock lock(mutex_);
            // The predicate is tested under the lock, also after a spurious wake-up, so one of the
            // two cases below holds once the wait succeeds. After five seconds without a free
            // connection the request fails instead of occupying its worker any longer.
            if (!freed_.wait_for(lock, std::chrono::seconds(5),
                                 [&] { return !idle_.empty() || made_ < limit_; }))
                throw DatabaseError(kConnection, "every database connection is busy");
            if (!idle_.empty()) {
                auto store = std::move(idle_.back());
                idle_.pop_back();
                return store;
            }
            // The place is counted before the connection exists and the lock is released before it
            // is opened. Other workers can neither exceed the limit meanwhile nor wait behind a
            // slow connect.
            ++made_;
        }
        try {
            return std::make_unique<GameStore>(OpenDatabase(where_));
        } catch (...) {
            // A failed open gives its place back and wakes one waiter, which may now try to open a
            // connection itself. Without this each failure would shrink the pool for good.
            std::lock_guard lock(mutex_);
            --made_;
            freed_.notify_one();
            throw;
        }
    }
    void Give(std::unique_ptr<GameStore> store) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(store));
        }
        freed_.notify_one();
    }

private:
    std::string where_;
    size_t limit_;
    size_t made_ = 0;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<GameStore>> idle_;
};

GameServer::GameServer(ServerOptions options)
    : options_(std::move(options)),
      http_(std::make_unique<httplib::Server>()),
      pool_(std::make_unique<Pool>(options_.database, ConnectionLimit(options_))) {}

GameServer::~GameServer() { Stop(); }

bool GameServer::Bind(std::string& why) {
    try {
        // Opening a connection here reports an unusable database at startup. The store then goes
        // to the pool, where the first request finds it idle.
        auto store = pool_->Take();
        store->CreateSchema();
        pool_->Give(std::move(store));
    } catch (const DatabaseError& error) {
        why = std::string("database: ") + error.what();
        return false;
    }

    const size_t threads = WorkerCount(options_);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(options_.maxBodyBytes);
    http_->set_read_timeout(options_.readTimeoutSeconds, 0);
    http_->set_write_timeout(options_.readTimeoutSeconds, 0);
    http_->set_keep_alive_timeout(options_.readTimeoutSeconds);
    http_->set_keep_alive_max_count(10000);
    // The head and the body leave in two writes; without this the second waits for the
    // client's delayed acknowledgement (40 ms a request).
    http_->set_tcp_nodelay(true);
    // The library listens with a queue of 5 waiting connections; a burst of players would
    // see refused connections. Listening again on the same socket widens the queue.
    int listening = -1;
    // Setting a callback replaces the library's own socket options, so they are applied here by
    // hand before the socket is noted.
    http_->set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });

    const std::string prefix = options_.prefix;
    http_->Post(prefix + R"(([A-Za-z]{1,32}))",
                [this](const httplib::Request& request, httplib::Response& response) {
                    // Group 1 is the command only as long as the prefix, which is part of the same
                    // pattern, has no capture group of its own.
                    const std::string command = request.matches[1];
                    Answer answer;
                    if (!IsCommand(command)) {
                        answer = {404, ErrorRecord(kBadRequest, "unknown command")};
                    } else {
                        std::unique_ptr<GameStore> store;
                        try {
                            store = pool_->Take();
                        } catch (const DatabaseError& error) {
                            answer = {200, ErrorRecord(error.code, "database unreachable")};
                        }
                        if (store) {
                            // HandleCommand turns database failures into an answer, so the store
                            // returns to the pool after those as well.
                            answer = HandleCommand(command, request.body, *store);
                            pool_->Give(std::move(store));
                        }
                    }
                    response.status = answer.httpStatus;
                    response.set_content(answer.body, "application/json");
                    ++served_;
                });
    // Everything the routes do not answer (other paths, other methods, bodies over the
    // limit) still gets a record with a plain reason, never an empty page.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // The route's own 404 already carries a record, which must not be overwritten.
        if (!response.body.empty()) return;
        const char* reason = response.status == 413   ? "request body too large"
                             : response.status == 404 ? "unknown command"
                             : response.status == 405 ? "only POST is served"
                                                      : "bad request";
        response.set_content(ErrorRecord(kBadRequest, reason), "application/json");
    });
    http_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            response.status = 500;
            response.set_content(ErrorRecord(kProcException, "server error"), "application/json");
        });

    if (options_.port == 0)
        port_ = http_->bind_to_any_port(options_.host);
    else
        port_ = http_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
    if (port_ < 0) {
        why = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return false;
    }
    if (listening >= 0) ::listen(listening, SOMAXCONN);
    return true;
}

bool GameServer::Run() { return http_->listen_after_bind(); }

// This only asks the listening loop to end. A thread inside Run has to return before the object is
// destroyed.
void GameServer::Stop() {
    if (http_) http_->stop();
}

bool GameServer::IsRunning() const { return http_->is_running(); }

}  // namespace server
