// tilerise-server and tilerise-admin as an operator runs them: one command starts the server
// on loopback, the admin tool sets a banner, makes a name and queues a reward, and refuses
// what the game could not use.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/render/PngWriter.h"
#include "harness/TestServers.h"

using nlohmann::json;

namespace {

// The admin command lines below spell this same name out, so both must change together or the
// requests would ask about another game.
constexpr const char* kGame = "com.quillbarn.tilerise";

struct AdminRun {
    // Stays -1 when the tool could not be started or did not exit by itself, which no real exit
    // code (0 to 255) equals.
    int status = -1;
    std::string out;
};

// Runs the admin tool on db with args (each quoted), capturing stdout.
AdminRun Admin(const std::string& db, const std::string& args) {
    // The shell reads args as written, so a case puts its own quotes around whatever the shell
    // must not interpret, such as the parentheses in the javascript link.
    const std::string command =
        std::string(TILERISE_ADMIN_BIN) + " --db '" + db + "' " + args + " 2>/dev/null";
    AdminRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    // pclose waits for the command to end and returns a wait status, from which the exit code
    // still has to be taken.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string WritePng(const std::string& path, int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 200);
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is handed to the tool.
    std::ofstream(path, std::ios::binary)
        << *engine::PngWriter::Encode(rgba.data(), rgba.size(), width, height);
    return path;
}

// Every step works on one database file, so the order matters: the project comes before its
// banner, the name before its reward, and the server starts last to read what the tool left there.
TEST(ServerPrograms, TheAdminToolSetsUpAGameAndRefusesWhatTheGameCannotUse) {
    testnet::TempDir dir;
    const std::string db = dir.path() + "/s.db";
    const std::string png = WritePng(dir.path() + "/b.png", 420, 97);
    const std::string big = WritePng(dir.path() + "/big.png", 2049, 8);
    // The name ends in .png but the content does not fit, so the refusal has to come from the
    // bytes.
    std::ofstream(dir.path() + "/fake.png") << "GIF89a not a png";

    EXPECT_EQ(Admin(db, "project com.quillbarn.tilerise").status, 0);
    EXPECT_EQ(Admin(db, "project com.quillbarn.tilerise").status, 1) << "already there";
    struct Case {
        const char* what;
        std::string args;
        // In this table 2 goes with arguments that are wrong in themselves, and 1 with well-formed
        // commands whose game or picture cannot be used.
        int status;
    };
    const Case cases[] = {
        {"a good banner",
         "banner com.quillbarn.tilerise --image '" + png +
             "' --link https://promo.example/a --name Spring --percent 30",
         0},
        {"no such game",
         "banner com.example.none --image '" + png + "' --link https://promo.example/a --name X",
         1},
        {"a link that is no web address",
         "banner com.quillbarn.tilerise --image '" + png +
             "' --link 'javascript:alert(1)' --name X",
         2},
        {"not a PNG",
         "banner com.quillbarn.tilerise --image '" + dir.path() +
             "/fake.png' --link https://promo.example/a --name X",
         1},
        {"too wide",
         "banner com.quillbarn.tilerise --image '" + big +
             "' --link https://promo.example/a --name X",
         1},
        {"no such file",
         "banner com.quillbarn.tilerise --image /no/such.png "
         "--link https://promo.example/a --name X",
         1},
        {"a percent that is no number", "percent com.quillbarn.tilerise lots", 2},
        {"an unknown command", "drop com.quillbarn.tilerise", 2},
    };
    // Only the first case stores a banner. The refused ones use the name X, so finding Spring and
    // 30 in the config later also shows that none of them replaced it.
    for (const Case& c : cases) EXPECT_EQ(Admin(db, c.args).status, c.status) << c.what;

    const AdminRun name = Admin(db, "csname com.quillbarn.tilerise");
    ASSERT_EQ(name.status, 0);
    ASSERT_EQ(name.out.size(), 13u) << name.out;  // the name and a line feed
    // Drops the line feed, which would otherwise end the shell command right after the name.
    const std::string cs = name.out.substr(0, 12);
    EXPECT_EQ(Admin(db, "reward com.quillbarn.tilerise " + cs + " gold 250").status, 0);
    EXPECT_EQ(Admin(db, "reward com.quillbarn.tilerise CSNOBODY gold 250").status, 1);

    // The server started as the README says answers with what the tool set.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        // Port 0 lets the system pick a free port, so the test cannot collide with another server;
        // the parent learns the number from the first line printed.
        execl(TILERISE_SERVER_BIN, TILERISE_SERVER_BIN, "--db", db.c_str(), "--port", "0",
              static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit ends the child without running the test program's
        // own exit handlers.
        _exit(127);
    }
    // With the parent's write end closed, a server that dies before printing gives fgets an end of
    // file instead of a wait without end.
    close(out[1]);
    FILE* server = fdopen(out[0], "r");
    char line[256] = {};
    ASSERT_TRUE(fgets(line, sizeof line, server));
    const std::string listening = line;
    ASSERT_TRUE(listening.starts_with("listening on http://127.0.0.1:")) << listening;
    // atoi stops at the first character that is no digit, so "...127.0.0.1:40123" and a line feed
    // gives 40123.
    const int port = std::atoi(listening.c_str() + std::strlen("listening on http://127.0.0.1:"));
    const auto Ask = [&](const std::string& command, const json& request) {
        const std::string answer =
            testnet::RawExchange(port, testnet::PostText("/request/" + command, request.dump()));
        // The body starts four characters after the start of the blank line's \r\n\r\n. A body
        // that is not JSON becomes a discarded value, not an exception.
        return json::parse(answer.substr(answer.find("\r\n\r\n") + 4), nullptr, false);
    };
    const json config = Ask("config", {{"packageName", kGame}});
    EXPECT_EQ(config["result"], 0);
    EXPECT_EQ(config["percent"], 30);
    EXPECT_EQ(config["bannerName"], "Spring");
    EXPECT_TRUE(config["bannerImage"].get<std::string>().starts_with("iVBORw0KGgo"));
    EXPECT_EQ(Ask("csReward", {{"packageName", kGame}, {"csName", cs}}),
              (json{{"result", 0}, {"rewards", {{{"type", "gold"}, {"value", 250}}}}}));
    // It stops cleanly on SIGTERM.
    kill(pid, SIGTERM);
    int status = -1;
    // The read end stays open until the server has ended, so a last line printed while stopping
    // still has a reader.
    waitpid(pid, &status, 0);
    fclose(server);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
