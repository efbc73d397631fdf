/*
 * Carries out exchanges with Emscripten's fetch. Start copies the headers, fills in the request
 * and launches it; the callbacks only record status, body, error or an exceeded cap in the
 * Transfer. Poll later picks up the transfers so marked, closes their fetches and finishes their
 * exchanges, so a result reaches the caller only through Poll or the destructor.
 */
#include "engine/net/web/FetchTransport.h"

#ifdef __EMSCRIPTEN__

#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine {

namespace {

// The fetch reaches this object through userData, so it must stay at one address until the fetch
// is closed. The headers array points into headerTexts, and the request body belongs to the
// exchange held here.
struct Transfer {
    std::shared_ptr<HttpExchange> exchange;
    std::vector<std::string> headerTexts;
    std::vector<const char*> headers;
    emscripten_fetch_t* fetch = nullptr;
    bool ended = false, overCap = false;
    long status = 0;
    std::string body, error;
};

void OnSuccess(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    transfer->status = fetch->status;
    // An answer over the cap is not copied; Poll turns the flag into the error.
    if (static_cast<size_t>(fetch->numBytes) > transfer->exchange->request().maxResponseBytes)
        transfer->overCap = true;
    else
        transfer->body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    transfer->ended = true;
}

// A status other than 0 leaves the error empty, so that Finish words it: 404 becomes "HTTP 404".
void OnError(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    transfer->status = fetch->status;
    // Status 0 is a transfer that never got an answer: no connection, refused, timed out.
    transfer->error = fetch->status == 0
                          ? std::string(fetch->statusText[0] ? fetch->statusText : "no answer")
                          : std::string();
    transfer->ended = true;
}

// Checks both the declared length and the bytes received so far, since a server may declare none.
// It only sets the flag; the next Poll aborts the fetch.
void OnProgress(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    const size_t cap = transfer->exchange->request().maxResponseBytes;
    if (fetch->totalBytes > cap || fetch->dataOffset + fetch->numBytes > cap)
        transfer->overCap = true;
}

class FetchTransport final : public HttpTransport {
public:
    ~FetchTransport() override {
        for (auto& transfer : transfers_) {
            // Closed while the Transfer still exists, because closing a running fetch calls
            // OnError, which writes to it.
            if (transfer->fetch) emscripten_fetch_close(transfer->fetch);
            transfer->exchange->Finish(0, {}, "cancelled");
        }
    }

    void Start(std::shared_ptr<HttpExchange> exchange) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->exchange = std::move(exchange);
        const HttpRequest& request = transfer->exchange->request();
        for (const auto& [name, value] : request.headers) {
            if (name == "Content-Length") continue;  // the browser's to set
            transfer->headerTexts.push_back(name);
            transfer->headerTexts.push_back(value);
        }
        // Pointers are taken only once all texts are in place: a growing vector moves its strings,
        // and pointers into short ones would dangle.
        for (const std::string& text : transfer->headerTexts)
            transfer->headers.push_back(text.c_str());
        // The null pointer marks the end of the name and value pairs.
        transfer->headers.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "POST");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.requestData = request.body.data();
        attr.requestDataSize = request.body.size();
        attr.requestHeaders = transfer->headers.data();
        attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds * 1000);
        attr.onsuccess = OnSuccess;
        attr.onerror = OnError;
        attr.onprogress = OnProgress;
        attr.userData = transfer.get();
        transfer->fetch = emscripten_fetch(&attr, request.url.c_str());
        if (!transfer->fetch) {
            // No fetch exists to call back, so the exchange ends here and the Transfer is dropped.
            transfer->exchange->Finish(0, {}, "the browser refused the request");
            return;
        }
        // Moves only the owning pointer, so the address given as userData stays valid.
        transfers_.push_back(std::move(transfer));
    }

    void Poll() override {
        std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& transfer) {
            if (!transfer->ended && !transfer->overCap) return false;
            // Copied before the close below, which can run OnError and overwrite the stored error.
            std::string error = transfer->error;
            if (transfer->overCap)
                error = "answer longer than " +
                        std::to_string(transfer->exchange->request().maxResponseBytes) + " bytes";
            // Closing a running fetch aborts it.
            emscripten_fetch_close(transfer->fetch);
            transfer->fetch = nullptr;
            transfer->exchange->Finish(transfer->status, std::move(transfer->body),
                                       std::move(error));
            return true;
        });
    }

    // Ended transfers count until Poll removes them. Http::PollNow relies on this, as it skips a
    // transport that reports none.
    size_t Running() const override { return transfers_.size(); }

private:
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeFetchTransport() { return std::make_unique<FetchTransport>(); }

}  // namespace engine

#endif  // __EMSCRIPTEN__
