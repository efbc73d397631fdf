// The game server itself: its records and result codes, the operator's calls, and what it
// does with bad or heavy traffic. Every case runs against SQLite and PostgreSQL alike.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "GameStore.h"
#include "Protocol.h"
#include "harness/TestServers.h"

using nlohmann::json;
using testnet::FakeServer;
using testnet::PostText;
using testnet::RawExchange;

namespace {

constexpr const char* kGame = "com.quillbarn.tilerise";

// A database of each kind, empty, for one test.
class ServerStoreTest : public ::testing::TestWithParam<const char*> {
protected:
    // Leaves where_ as the text that OpenDatabase and RunningServer take: a connection to a new
    // PostgreSQL database or the path of an SQLite file. Where PostgreSQL is not available, the
    // skip here also keeps the test body from running.
    void SetUp() override {
        if (std::string(GetParam()) == "postgres") {
            testnet::Postgres& pg = testnet::Postgres::Instance();
            if (!pg.available()) GTEST_SKIP() << pg.reason();
            where_ = pg.NewDatabase();
            ASSERT_FALSE(where_.empty()) << "createdb failed";
        } else {
            where_ = dir_.path() + "/server.db";
        }
    }
    // Opens a store of the test's own on the database that RunningServer is given by the same
    // where_. Call it before starting the server, as all tests here do, so that the tables and the
    // project are there for the first request.
    std::unique_ptr<server::GameStore> Open() {
        auto store = std::make_unique<server::GameStore>(server::OpenDatabase(where_));
        store->CreateSchema();
        return store;
    }

    testnet::TempDir dir_;
    std::string where_;
};

// Never throws: an answer without the blank line gives null, and text that is no JSON gives a
// discarded value because exceptions are turned off in parse. Neither is an object, which is what
// callers test for.
json Body(const std::string& answer) {
    const size_t head = answer.find("\r\n\r\n");
    // The 4 below skips the two line ends that close the head.
    if (head == std::string::npos) return nullptr;
    return json::parse(answer.substr(head + 4), nullptr, false);
}

int Status(const std::string& answer) {
    // In "HTTP/1.1 200 OK" the code starts at character 9, and atoi stops at the blank after it,
    // giving 200. An answer too short to hold a code gives 0.
    return answer.size() > 12 ? std::atoi(answer.c_str() + 9) : 0;
}

json Command(int port, const std::string& command, const json& request) {
    return Body(RawExchange(port, PostText("/request/" + command, request.dump())));
}

// Walks one game through all three commands in an order that matters: the empty record before a
// banner is set, a name before its rewards, and the damaged banner at the end, since it spoils
// config for this game.
TEST_P(ServerStoreTest, EveryCommandAnswersWithItsRecordAndCodes) {
    auto admin = Open();
    ASSERT_EQ(admin->AddProject(kGame), server::kSuccess);
    EXPECT_EQ(admin->AddProject(kGame), server::kProjectExists);
    ASSERT_EQ(admin->AddProject("com.example.other"), server::kSuccess);
    testnet::RunningServer running(where_);
    ASSERT_TRUE(running.ok()) << running.error();
    const int port = running.port();

    // No banner yet: success with bannerUID 0 and every member present.
    json config = Command(port, "config", {{"packageName", kGame}});
    // Comparing the whole record also catches a member too many or of the wrong type, which
    // looking up single members would miss.
    EXPECT_EQ(config, (json{{"result", 0},
                            {"percent", 0},
                            {"bannerUID", 0},
                            {"bannerName", ""},
                            {"androidUrl", ""},
                            {"iosUrl", ""},
                            {"bannerImage", ""}}));
    int64_t uid = 0;
    ASSERT_EQ(admin->SetBanner(
                  kGame, {"Spring", "https://a.example/p", "https://i.example/p", "iVBO"}, uid),
              server::kSuccess);
    ASSERT_EQ(admin->SetPercent(kGame, 35), server::kSuccess);
    config = Command(port, "config", {{"packageName", kGame}});
    EXPECT_EQ(config["result"], 0);
    EXPECT_EQ(config["bannerUID"], uid);
    EXPECT_EQ(config["percent"], 35);
    EXPECT_EQ(config["bannerName"], "Spring");
    EXPECT_EQ(config["androidUrl"], "https://a.example/p");
    EXPECT_EQ(config["iosUrl"], "https://i.example/p");
    EXPECT_EQ(config["bannerImage"], "iVBO");
    // Games are kept apart by package name.
    EXPECT_EQ(Command(port, "config", {{"packageName", "com.example.other"}})["bannerUID"], 0);
    // A refusal carries the result and nothing else. An unknown game is 1401 here, but 2403 in the
    // customer-service commands below.
    EXPECT_EQ(Command(port, "config", {{"packageName", "com.example.none"}}),
              (json{{"result", 1401}}));

    // A customer-service name, a reward for it, and the reward handed out once.
    const json created = Command(port, "csNameCreate", {{"packageName", kGame}});
    ASSERT_EQ(created["result"], 0);
    const std::string name = created["csName"];
    EXPECT_EQ(name.size(), 12u);
    // Two calls for one game must not give the same name, or two players would share their
    // rewards.
    EXPECT_NE(Command(port, "csNameCreate", {{"packageName", kGame}})["csName"], name);
    EXPECT_EQ(Command(port, "csNameCreate", {{"packageName", "com.example.none"}}),
              (json{{"result", 2403}}));
    const json ask = {{"packageName", kGame}, {"csName", name}};
    EXPECT_EQ(Command(port, "csReward", ask), (json{{"result", 2402}}));
    ASSERT_EQ(admin->QueueReward(kGame, name, "Boost_1", 3), server::kSuccess);
    ASSERT_EQ(admin->QueueReward(kGame, name, "gold", 500), server::kSuccess);
    EXPECT_EQ(admin->QueueReward(kGame, "CSNOBODY", "gold", 1), server::kNoCsName);
    // Both rewards come in one answer, in the order they were queued, and the call after it finds
    // none left.
    EXPECT_EQ(Command(port, "csReward", ask),
              (json{{"result", 0},
                    {"rewards",
                     {{{"type", "Boost_1"}, {"value", 3}}, {{"type", "gold"}, {"value", 500}}}}}));
    EXPECT_EQ(Command(port, "csReward", ask), (json{{"result", 2402}}));
    EXPECT_EQ(Command(port, "csReward", {{"packageName", kGame}, {"csName", "CSNOBODY"}}),
              (json{{"result", 2401}}));
    EXPECT_EQ(Command(port, "csReward", {{"packageName", kGame}, {"csName", ""}}),
              (json{{"result", 2401}}));
    // A name belongs to its game.
    EXPECT_EQ(Command(port, "csReward", {{"packageName", "com.example.other"}, {"csName", name}}),
              (json{{"result", 2401}}));
    EXPECT_EQ(Command(port, "csReward", {{"packageName", "com.example.none"}, {"csName", name}}),
              (json{{"result", 2403}}));

    // A banner that was removed from under its game.
    ASSERT_EQ(admin->ClearBanner(kGame), server::kSuccess);
    EXPECT_EQ(Command(port, "config", {{"packageName", kGame}})["bannerUID"], 0);
    // Written past the store's own calls to get a project that points to a banner that does not
    // exist. The answer must be 1405 and not the empty record of a game without a banner.
    admin->db().Exec("UPDATE projects SET banner_uid = 9999 WHERE package_name = $1", {kGame});
    EXPECT_EQ(Command(port, "config", {{"packageName", kGame}}), (json{{"result", 1405}}));
}

// The HTTP status and the result say different things: a command that was reached but can't read
// its request answers 200 with 401 in the record, while a wrong path or method is 404 and too
// large a body is 413.
TEST_P(ServerStoreTest, BadRequestsGetClearAnswersAndTheServerStaysUp) {
    Open()->AddProject(kGame);
    testnet::RunningServer running(where_);
    ASSERT_TRUE(running.ok()) << running.error();
    const int port = running.port();
    struct Case {
        const char* what;
        std::string request;
        int status;
        int result;
    };
    const Case cases[] = {
        {"malformed JSON", PostText("/request/config", "{\"packageName\": "), 200, 401},
        {"not an object", PostText("/request/config", "[\"com.quillbarn.tilerise\"]"), 200, 401},
        {"package of the wrong type", PostText("/request/config", R"({"packageName": 5})"), 200,
         401},
        {"no package", PostText("/request/csNameCreate", "{}"), 200, 401},
        {"no csName", PostText("/request/csReward", R"({"packageName": "com.quillbarn.tilerise"})"),
         200, 401},
        {"package name of 10000 letters",
         PostText("/request/config", json{{"packageName", std::string(10000, 'a')}}.dump()), 200,
         401},
        {"unknown command", PostText("/request/dropTables", "{}"), 404, 401},
        {"path outside the commands", PostText("/admin", "{}"), 404, 401},
        {"GET", "GET /request/config HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 404, 401},
        {"a body of 1 MB", PostText("/request/config", std::string(1 << 20, '{')), 413, 401},
        {"deep nesting", PostText("/request/config", std::string(60000, '[')), 200, 401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string answer = RawExchange(port, c.request);
        EXPECT_EQ(Status(answer), c.status) << answer.substr(0, 200);
        const json body = Body(answer);
        // Must stop here if there is no record, because the next line looks up a member in it.
        ASSERT_TRUE(body.is_object()) << answer.substr(0, 200);
        EXPECT_EQ(body["result"], c.result);
    }
    // A garbled start line gets an HTTP error, not a hang.
    EXPECT_EQ(Status(RawExchange(port, "HELLO\r\n\r\n")), 400);
    // The same server still serves a proper request after all the bad ones.
    EXPECT_EQ(Command(port, "config", {{"packageName", kGame}})["result"], 0);
}

TEST_P(ServerStoreTest, SlowClientsAreCutOffWithoutHoldingUpOthers) {
    Open()->AddProject(kGame);
    // 4 workers against 6 stalled clients, so all of them can be held at once and the request
    // below has to wait until one is freed.
    testnet::RunningServer running(where_, 4);
    ASSERT_TRUE(running.ok()) << running.error();
    const int port = running.port();
    // More stalled half-requests than workers: each is dropped after the read time-out.
    std::vector<std::thread> stalled;
    for (int i = 0; i < 6; ++i)
        stalled.emplace_back([port] {
            // Announces 100 bytes of body but sends one, so the server has to wait for the other
            // 99.
            RawExchange(port, "POST /request/config HTTP/1.1\r\nContent-Length: 100\r\n\r\n{", 4);
        });
    const auto start = std::chrono::steady_clock::now();
    const json answer = Command(port, "config", {{"packageName", kGame}});
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(answer["result"], 0);
    // The limit lies below the 4 given to the stalled exchanges, so the answer has to come because
    // the server dropped them and not because they gave up by themselves.
    EXPECT_LT(seconds, 3.5) << "a stalled client held the server";
    // A thread must be joined before it is destroyed, or the program ends at once.
    for (std::thread& t : stalled) t.join();
}

// 20 threads start 50 more each, and each of those makes one complete exchange: 1000 requests for
// 32 workers. The ones that find no free worker must wait their turn and not be turned away.
TEST_P(ServerStoreTest, AThousandConnectionsAtOnceAreAllAnswered) {
    Open()->AddProject(kGame);
    testnet::RunningServer running(where_, 32);
    ASSERT_TRUE(running.ok()) << running.error();
    const int port = running.port();
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 20; ++t)
        clients.emplace_back([&, port] {
            // Each thread opens its 50 connections first, then reads them all.
            std::vector<std::thread> mine;
            for (int i = 0; i < 50; ++i)
                mine.emplace_back([&, port] {
                    const json answer = Command(port, "config", {{"packageName", kGame}});
                    // A failed exchange gives null, so it is left out of the count instead of
                    // throwing inside a thread. The counter is atomic because all the threads add
                    // to it.
                    if (answer.is_object() && answer["result"] == 0) ++answered;
                });
            for (std::thread& m : mine) m.join();
        });
    for (std::thread& c : clients) c.join();
    EXPECT_EQ(answered, 1000);
    EXPECT_EQ(Command(port, "config", {{"packageName", kGame}})["result"], 0);
}

// One server could keep its own requests apart with a lock inside the process. With two servers on
// one database, the claim itself has to be what lets a single request win.
TEST_P(ServerStoreTest, ARewardGoesOutOnceWhenRequestsRace) {
    auto admin = Open();
    admin->AddProject(kGame);
    std::string name;
    ASSERT_EQ(admin->CreateCsName(kGame, name), server::kSuccess);
    // Two servers on one database (a load balancer's pair), each asked at the same moment.
    testnet::RunningServer first(where_), second(where_);
    ASSERT_TRUE(first.ok() && second.ok());
    const json ask = {{"packageName", kGame}, {"csName", name}};
    for (int round = 0; round < 20; ++round) {
        // One reward a round, so the right outcome is known exactly: one asker gets it and the
        // other five get 2402.
        ASSERT_EQ(admin->QueueReward(kGame, name, "gold", round), server::kSuccess);
        std::atomic<int> got{0}, none{0};
        std::vector<std::thread> askers;
        for (int i = 0; i < 6; ++i)
            askers.emplace_back([&, i] {
                // Odd askers go to the first server and even ones to the second, three each.
                const json answer = Command(i % 2 ? first.port() : second.port(), "csReward", ask);
                // Adds up rewards and not answers, so a reward that came twice in one answer would
                // be noticed too.
                if (answer["result"] == 0) got += static_cast<int>(answer["rewards"].size());
                if (answer["result"] == 2402) ++none;
            });
        // All askers must be done before the counts are read and before the next round queues its
        // reward.
        for (std::thread& a : askers) a.join();
        EXPECT_EQ(got, 1) << "round " << round;
        // Five is checked as well, since a loser that met a database error instead of 2402 would
        // leave the first count at 1.
        EXPECT_EQ(none, 5) << "round " << round;
    }
}

TEST_P(ServerStoreTest, ADatabaseThatCannotBeReachedIsCode999) {
    // For PostgreSQL the host is a folder, which its client library takes as the place of a local
    // socket, and none is there. For SQLite the folders in the path are missing, and it creates
    // files but not folders.
    std::string where =
        std::string(GetParam()) == "postgres"
            ? "postgres:host=" + dir_.path() + " port=1 user=nobody connect_timeout=2"
            : dir_.path() + "/no/such/folder/server.db";
    // The server says so at start instead of serving 999s.
    testnet::RunningServer running(where);
    EXPECT_FALSE(running.ok());
    EXPECT_TRUE(running.error().starts_with("database: ")) << running.error();
    try {
        // Opens the same database directly, because the server's error is a text and the code can
        // be read from the exception alone.
        server::OpenDatabase(where);
        FAIL() << "opened " << where;
    } catch (const server::DatabaseError& error) {
        EXPECT_EQ(error.code, 999);
    }
}

// Runs each test once for each kind of database and puts the kind into the test's name, so a
// report shows which of the two failed.
INSTANTIATE_TEST_SUITE_P(Stores, ServerStoreTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
