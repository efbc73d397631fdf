// HTTP POST for the game: started from the main thread, carried out by a backend, and looked
// at once per frame until it is done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // A server that never answers must not keep a waiting screen open for ever: the whole
    // exchange, connection included, ends as a failure after this long.
    double timeoutSeconds = 10;
    // Whatever a server sends, no more than this is kept; a longer answer is a failure.
    size_t maxResponseBytes = size_t{8} << 20;
};

// One exchange, shared between the caller and the backend. The caller only reads it; the
// backend fills it in once, through Finish.
class HttpExchange {
public:
    explicit HttpExchange(HttpRequest request) : request_(std::move(request)) {}

    const HttpRequest& request() const { return request_; }
    const std::string& url() const { return request_.url; }
    // Polls the backend (at most once a frame, whoever asks) and says whether the exchange
    // has ended, one way or the other.
    bool isDone();
    bool done() const { return done_; }
    // The transfer failed (no connection, time-out, an answer too long) or the server
    // answered with a status outside 200-299. error() then says why.
    bool failed() const { return done_ && !error_.empty(); }
    const std::string& error() const { return error_; }
    // The HTTP status, 0 when no answer came.
    long responseCode() const { return status_; }
    const std::string& text() const { return body_; }
    // Seconds from Start to Finish, as the backend measured them.
    double elapsed() const { return elapsed_; }

    // For backends: the end of the exchange. An empty error with a status outside 200-299
    // becomes "HTTP <status>".
    void Finish(long status, std::string body, std::string error, double elapsed = 0);

private:
    HttpRequest request_;
    bool done_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
    double elapsed_ = 0;
};

// What the platform provides: libcurl on the desktop (net/native), fetch in the browser
// (net/web). Start and Poll are called on the main thread and must never wait on the network.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Takes the exchange on; it may Finish it at once (a refused address).
    virtual void Start(std::shared_ptr<HttpExchange> exchange) = 0;
    // Moves every running transfer on and finishes those that ended.
    virtual void Poll() = 0;
    // Transfers started and not yet finished.
    virtual size_t Running() const = 0;
};

class Http {
public:
    // Starts a POST of request.body to request.url. Without a backend, or with an address
    // that is not http or https, the exchange is finished at once as a failure.
    static std::shared_ptr<HttpExchange> Post(HttpRequest request);
    // Polls the backend unless it was already polled in this frame.
    static void Poll();
    // Polls whatever the frame: for tests and benchmarks that run no frames.
    static void PollNow();
    // Replaces the backend; the old one's running transfers end with it.
    static void SetTransport(std::unique_ptr<HttpTransport> transport);
    static HttpTransport* transport();
    static size_t Running();
    // http:// or https:// with a host.
    static bool IsHttpUrl(std::string_view url);
};

}  // namespace engine
