// tilerise-server: the game server. One command starts it on loopback with a SQLite file.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GameServer.h"

namespace {

// Reads the options into a ServerOptions, binds the server, prints its address and then stays in
// Run until OnSignal calls Stop through gServer. The exit code is 2 for a bad command line, 1 when
// Bind or Run fails, and 0 for --help or a run that ended well. gServer is null except from a
// successful Bind until Run returns, so the handler has to test it.
server::GameServer* gServer = nullptr;

void OnSignal(int) {
    if (gServer) gServer->Stop();
}

const char* kUsage =
    "usage: tilerise-server [--db FILE | --db postgres:CONNINFO] [--host ADDR] [--port N]\n"
    "                       [--prefix /request/] [--threads N] [--connections N]\n"
    "Serves the game's commands config, csNameCreate and csReward at\n"
    "http://ADDR:N/request/<command>. Defaults: --db tilerise-server.db --host 127.0.0.1\n"
    "--port 3000. Several servers behind a load balancer share one PostgreSQL database.\n"
    "--port 0 takes any free port; the first line on stdout says which.\n"
    "--threads: workers (default 8 per core, at least 32); --connections: database\n"
    "connections at most (default one per worker with SQLite, 16 with PostgreSQL).\n";

}  // namespace

int main(int argc, char** argv) {
    server::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last matches none of the branches below and is
        // reported as an unknown argument.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--db" && hasValue) {
            options.database = argv[++i];
        } else if (arg == "--host" && hasValue) {
            options.host = argv[++i];
        } else if (arg == "--port" && hasValue) {
            options.port = std::atoi(argv[++i]);
        } else if (arg == "--prefix" && hasValue) {
            options.prefix = argv[++i];
        } else if (arg == "--threads" && hasValue) {
            options.threads = static_cast<size_t>(std::atoi(argv[++i]));
        } else if (arg == "--connections" && hasValue) {
            options.connections = static_cast<size_t>(std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "tilerise-server: unknown argument %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    if (options.prefix.empty() || options.prefix.front() != '/' || options.prefix.back() != '/') {
        std::fputs("tilerise-server: --prefix must start and end with /\n", stderr);
        return 2;
    }
    server::GameServer server(options);
    std::string why;
    if (!server.Bind(why)) {
        std::fprintf(stderr, "tilerise-server: %s\n", why.c_str());
        return 1;
    }
    // Set before the handlers go in, so that a signal arriving at once already finds the server to
    // stop.
    gServer = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Writing to a connection the other side has closed raises SIGPIPE, which by default ends the
    // process; ignored, it leaves the write to fail with an error.
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("listening on http://%s:%d%s\n", options.host.c_str(), server.port(),
                options.prefix.c_str());
    // Piped stdout is buffered in blocks, and Run does not return until the end, so a program
    // waiting for this line would not see it without the flush.
    std::fflush(stdout);
    const bool ok = server.Run();
    gServer = nullptr;
    return ok ? 0 : 1;
}
