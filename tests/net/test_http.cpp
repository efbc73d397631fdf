// The desktop's HTTP backend against servers that answer well, badly or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <thread>

#include "engine/net/Base64.h"
#include "engine/net/native/CurlTransport.h"
#include "harness/TestServers.h"

using engine::Http;
using engine::HttpRequest;
using testnet::FakeServer;

namespace {

// Installs a new backend for each test and drops it afterwards, so no transfer or setting is
// carried into the next one.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override { Http::SetTransport(engine::MakeCurlTransport()); }
    void TearDown() override { Http::SetTransport(nullptr); }

    // Sends and then waits until the exchange is done, so callers can look at the outcome at once.
    // Tests that need an exchange still running, or one that ends without waiting, call Http::Post
    // themselves.
    std::shared_ptr<engine::HttpExchange> Post(const std::string& url, double timeout = 5) {
        HttpRequest request;
        request.url = url;
        request.body = R"({"packageName":"com.quillbarn.tilerise"})";
        request.headers = {{"Content-Type", "text/json"}};
        request.timeoutSeconds = timeout;
        // 1048576 bytes, far below the 50 MB of the fake server's large answers, so those must be
        // cut off.
        request.maxResponseBytes = 1 << 20;
        auto exchange = Http::Post(request);
        EXPECT_TRUE(testnet::WaitFor(*exchange));
        return exchange;
    }
};

TEST_F(HttpTest, AnAnswerArrivesWithItsBodyAndTheRequestAsSent) {
    FakeServer fake;
    fake.Set(FakeServer::Mode::Answer, R"({"result":0})");
    auto exchange = Post(fake.BaseUrl() + "config");
    EXPECT_FALSE(exchange->failed()) << exchange->error();
    EXPECT_EQ(exchange->responseCode(), 200);
    EXPECT_EQ(exchange->text(), R"({"result":0})");
    const std::string sent = fake.lastRequest();
    EXPECT_TRUE(sent.starts_with("POST /request/config HTTP/1.1\r\n")) << sent;
    EXPECT_NE(sent.find("Content-Type: text/json\r\n"), std::string::npos);
    // Checking the end of the request shows that the body follows the blank line directly and that
    // nothing comes after it.
    EXPECT_TRUE(sent.ends_with("\r\n\r\n{\"packageName\":\"com.quillbarn.tilerise\"}")) << sent;
}

// One answer announces its length and the other does not: the first can be refused from its
// header, while the second has to be caught by counting bytes as they arrive.
TEST_F(HttpTest, BadServersEndAsFailuresWithAReason) {
    struct Case {
        FakeServer::Mode mode;
        const char* what;
        std::string error;  // a part of the reason
    };
    const Case cases[] = {
        {FakeServer::Mode::Status500, "500", "HTTP 500"},
        {FakeServer::Mode::Close, "closes the connection", "Server returned nothing"},
        {FakeServer::Mode::HugeLength, "announces 50 MB", "answer longer than"},
        {FakeServer::Mode::HugeNoLength, "streams 50 MB", "answer longer than"},
        {FakeServer::Mode::Silent, "never answers", "Timeout"},
    };
    FakeServer fake;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.Set(c.mode);
        const auto start = std::chrono::steady_clock::now();
        // With a time-out of 1 second, the limit of 3 seconds below leaves a busy machine 2
        // seconds to spare and still shows that no case hangs.
        auto exchange = Post(fake.BaseUrl() + "config", 1.0);
        EXPECT_TRUE(exchange->failed());
        EXPECT_NE(exchange->error().find(c.error), std::string::npos) << exchange->error();
        EXPECT_TRUE(exchange->text().empty()) << "a failed exchange keeps no body";
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  3.0);
    }
}

TEST_F(HttpTest, ASlowButSteadyServerIsWaitedFor) {
    FakeServer fake;
    fake.Set(FakeServer::Mode::Drip, R"({"result":2402})");
    auto exchange = Post(fake.BaseUrl() + "csReward", 5);
    EXPECT_FALSE(exchange->failed()) << exchange->error();
    EXPECT_EQ(exchange->text(), R"({"result":2402})");
}

TEST_F(HttpTest, RefusedAddressesAndMissingBackendsFailAtOnce) {
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://", "javascript:x", ""}) {
        // There is no wait on purpose: a refused address must already be done when Post returns.
        // The braces fill in the address, the headers and the body, in that order.
        auto exchange = Http::Post({url, {}, "{}"});
        EXPECT_TRUE(exchange->done() && exchange->failed()) << url;
    }
    // Nobody listens on port 1.
    auto refused = Post("http://127.0.0.1:1/request/config");
    EXPECT_TRUE(refused->failed());
    EXPECT_EQ(refused->responseCode(), 0);
    Http::SetTransport(nullptr);
    // Without a backend nothing could finish the exchange later, so it must have failed already
    // when Post returns.
    auto offline = Http::Post({"http://127.0.0.1:1/", {}, "{}"});
    EXPECT_TRUE(offline->failed());
}

TEST_F(HttpTest, DroppingTheBackendEndsRunningTransfers) {
    FakeServer fake;
    fake.Set(FakeServer::Mode::Silent);
    // The time-out of 30 seconds is far longer than the test, so the failure at the end can come
    // from dropping the backend and not from the clock.
    auto exchange = Http::Post({fake.BaseUrl() + "config", {}, "{}", 30});
    Http::PollNow();
    EXPECT_FALSE(exchange->done());
    // Proves that the transfer is really under way; otherwise the failure below would show nothing
    // about running transfers.
    EXPECT_EQ(Http::Running(), 1u);
    Http::SetTransport(nullptr);
    EXPECT_TRUE(exchange->failed());
}

// This test starts no server, so the answer must follow from the address alone. Number, name and
// IPv6 form are tried, with and without a port.
TEST(Reachability, ALoopbackServerIsReachableWithoutANetwork) {
    EXPECT_TRUE(engine::ProbeInternetReachable("http://127.0.0.1:3000/request/"));
    EXPECT_TRUE(engine::ProbeInternetReachable("http://localhost/request/"));
    EXPECT_TRUE(engine::ProbeInternetReachable("http://[::1]:3000/"));
    // Otherwise it depends on this machine's interfaces; it must merely answer.
    (void)engine::ProbeInternetReachable("https://games.example/request/");
}

// Line breaks between groups and blanks at the end are skipped, but padding must be complete and
// nothing else may follow it. QQ== is 16 and 16 in six bits each, 010000 010000, whose first eight
// bits are 01000001, the letter A.
TEST(Base64, DecodesWhatIsBase64AndRefusesTheRest) {
    struct Case {
        const char* text;
        // An empty optional means refused, which keeps it apart from the empty string that an
        // empty text decodes to.
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"", std::string()},
        {"QQ==", std::string("A")},
        {"QUI=", std::string("AB")},
        {"QUJD", std::string("ABC")},
        {"QUJD\r\nREVG", std::string("ABCDEF")},
        {"AP8A", std::string("\0\xff\0", 3)},
        {"QQ", std::nullopt},
        {"QQ=", std::nullopt},
        {"Q===", std::nullopt},
        {"QQ==QQ==", std::nullopt},
        {"QQ=A", std::nullopt},
        {"QU*D", std::nullopt},
        {"not base64!", std::nullopt},
        {"QQ== x", std::nullopt},
        {"QQ==  ", std::string("A")},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Base64Decode(c.text), c.bytes) << c.text;
}

}  // namespace

namespace {

// A free loopback port, by asking the system for one and letting it go.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which asks the system to choose one; getsockname then tells which. The
    // port is free again after the close, so use it soon, before another process takes it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Runs a real TLS server with a certificate signed by itself. Its name matches the address, so the
// missing trust is what has to make the client refuse.
TEST_F(HttpTest, HttpsRefusesACertificateTheSystemDoesNotTrust) {
    if (::access("/usr/bin/openssl", X_OK) != 0) GTEST_SKIP() << "no openssl program";
    testnet::TempDir dir;
    const std::string cert = dir.path() + "/cert.pem", key = dir.path() + "/key.pem";
    // The key is written without a passphrase so that the server does not stop to ask for one. The
    // quotes keep a path with blanks in one piece.
    ASSERT_EQ(std::system(("/usr/bin/openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "
                           "/CN=127.0.0.1 -keyout '" +
                           key + "' -out '" + cert + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    const int port = FreePort();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child gives up the test's input and output, so nothing it prints gets mixed into the
        // test's report.
        const int null = ::open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string accept = "127.0.0.1:" + std::to_string(port);
        execl("/usr/bin/openssl", "openssl", "s_server", "-quiet", "-www", "-accept",
              accept.c_str(), "-cert", cert.c_str(), "-key", key.c_str(),
              static_cast<char*>(nullptr));
        // Reached if execl fails. _exit leaves without running the parent's exit handlers or
        // writing its buffered output a second time.
        _exit(127);
    }
    // Ready once it accepts a connection.
    for (int i = 0; i < 300 && testnet::RawExchange(port, "", 0.01).empty(); ++i) {
        // The pauses alone allow the server 3 seconds, 300 times 10 ms. If it never comes up, the
        // test goes on and fails at the check for the certificate.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (up) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto exchange = Post("https://127.0.0.1:" + std::to_string(port) + "/request/config");
    // The server is stopped and waited for before the checks, so it leaves neither a running nor a
    // finished but uncollected process behind.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(exchange->failed());
    // A server that was not there would fail the exchange as well, so the reason has to name the
    // certificate.
    EXPECT_NE(exchange->error().find("certificate"), std::string::npos) << exchange->error();
}

}  // namespace
