/*
 * Runs each exchange as a libcurl easy handle inside one multi handle. Start sets up the handle
 * and adds it, and nothing moves until Poll performs the pending work, during which OnData
 * collects the answer. Poll then reads libcurl's completion messages and passes each ended
 * transfer to End, which frees the libcurl objects and finishes the exchange. Apart from that, a
 * probe looks through the network interfaces for one that is up.
 */
#include "engine/net/native/CurlTransport.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <chrono>
#include <string>
#include <vector>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// libcurl holds raw pointers to this object, so it lives behind a unique_ptr and keeps its address
// when the vector grows. Its share of the exchange keeps the request body alive for the whole
// transfer.
struct Transfer {
    std::shared_ptr<HttpExchange> exchange;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool overCap = false;
    Clock::time_point started;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const size_t cap = transfer->exchange->request().maxResponseBytes;
    // An answer of exactly the cap is accepted. With a cap of 10 and 8 bytes kept, a chunk of 2
    // fits and a chunk of 3 ends the transfer.
    if (transfer->body.size() + bytes > cap) {
        transfer->overCap = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

class CurlTransport final : public HttpTransport {
public:
    CurlTransport() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    ~CurlTransport() override {
        // The easy handles have to leave the multi handle before it is cleaned up. Callers that
        // still hold an exchange see it end as "cancelled".
        for (auto& transfer : transfers_) End(*transfer, 0, "cancelled");
        transfers_.clear();
        curl_multi_cleanup(multi_);
    }

    void Start(std::shared_ptr<HttpExchange> exchange) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->exchange = std::move(exchange);
        transfer->started = Clock::now();
        const HttpRequest& request = transfer->exchange->request();
        CURL* easy = curl_easy_init();
        if (!easy || !multi_) {
            if (easy) curl_easy_cleanup(easy);
            transfer->exchange->Finish(0, {}, "the network library could not start");
            return;
        }
        transfer->easy = easy;
        for (const auto& [name, value] : request.headers)
            transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
        // libcurl would otherwise send "Expect: 100-continue" and wait for it on big bodies.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        // libcurl takes 0 as no time-out at all, so anything that truncates to 0 is raised to 1 ms
        // below: 0.0004 s gives 0, then 1.
        const long timeoutMs = static_cast<long>(request.timeoutSeconds * 1000);
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps this pointer and does not copy the body. The explicit size lets the body
        // contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
        // Keeps libcurl from using signals for time-outs, which could disturb other threads of the
        // process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // Ends the transfer early when the server declares too long an answer. One with no
        // declared length is caught by OnData as it arrives.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(request.maxResponseBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        // Lets Poll get from a completion message back to its Transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            // The transfer never joins transfers_, so it is ended here and destroyed on return.
            End(*transfer, 0, "the network library refused the transfer");
            return;
        }
        transfers_.push_back(std::move(transfer));
    }

    void Poll() override {
        if (transfers_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // Copied out now, because the message is no longer valid once its handle is removed
            // from the multi handle.
            const CURLcode code = message->data.result;
            long status = 0;
            curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
            std::string error;
            // OnData's refusal shows up as a plain write error, so the flag is checked first to
            // report the real cause.
            if (transfer->overCap || code == CURLE_FILESIZE_EXCEEDED)
                error = "answer longer than " +
                        std::to_string(transfer->exchange->request().maxResponseBytes) + " bytes";
            else if (code != CURLE_OK)
                error = curl_easy_strerror(code);
            curl_multi_remove_handle(multi_, message->easy_handle);
            End(*transfer, status, std::move(error));
            // Comes after End, which still uses the transfer; erasing it destroys it.
            std::erase_if(transfers_, [&](const auto& t) { return t.get() == transfer; });
        }
    }

    size_t Running() const override { return transfers_.size(); }

private:
    // Common end for finished, refused and cancelled transfers. The elapsed time runs until this
    // call, so it includes any wait for the Poll that noticed the end.
    void End(Transfer& transfer, long status, std::string error) {
        const double elapsed =
            std::chrono::duration<double>(Clock::now() - transfer.started).count();
        if (transfer.easy) {
            curl_multi_remove_handle(multi_, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        // The handle refers to this list, so the list is freed only after the handle is gone.
        curl_slist_free_all(transfer.headers);
        transfer.headers = nullptr;
        transfer.exchange->Finish(status, std::move(transfer.body), std::move(error), elapsed);
    }

    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

bool IsLoopbackHost(std::string_view url) {
    const size_t start = url.find("://");
    if (start == std::string_view::npos) return false;
    std::string_view rest = url.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    // Tested before the cut at the first colon, which would leave only "[" of an IPv6 address.
    if (rest.starts_with("[::1]")) return true;
    rest = rest.substr(0, rest.find(':'));
    return rest == "localhost" || rest.starts_with("127.");
}

}  // namespace

std::unique_ptr<HttpTransport> MakeCurlTransport() { return std::make_unique<CurlTransport>(); }

bool ProbeInternetReachable(std::string_view serverUrl) {
    if (IsLoopbackHost(serverUrl)) return true;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* it = list; it && !up; it = it->ifa_next) {
        // An interface can be listed without an address, so the pointer is checked before the
        // family is read.
        if (!it->ifa_addr || (it->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(it->ifa_flags & IFF_UP) || !(it->ifa_flags & IFF_RUNNING)) continue;
        const int family = it->ifa_addr->sa_family;
        up = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

}  // namespace engine
