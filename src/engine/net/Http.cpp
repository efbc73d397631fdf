/*
 * Starts POST exchanges on whichever transport is installed and moves them on as callers ask about
 * them. Post always returns an exchange, already finished when the address or the transport rules
 * it out. Otherwise isDone leads through Poll to the transport, which calls Finish when a transfer
 * ends. The transport and the last polled frame are shared by all exchanges and have no lock.
 */
#include "engine/net/Http.h"

#include "engine/core/Time.h"

namespace engine {

namespace {
std::unique_ptr<HttpTransport>& Backend() {
    static std::unique_ptr<HttpTransport> backend;
    return backend;
}
int64_t& LastPolledFrame() {
    static int64_t frame = -1;
    return frame;
}
}  // namespace

bool HttpExchange::isDone() {
    if (!done_) Http::Poll();
    return done_;
}

void HttpExchange::Finish(long status, std::string body, std::string error, double elapsed) {
    // The first result stands; a later Finish changes nothing.
    if (done_) return;
    done_ = true;
    status_ = status;
    elapsed_ = elapsed;
    // A 404 becomes "HTTP 404". Status 0 without an error also fails, as "HTTP 0", so only 200-299
    // can succeed.
    if (error.empty() && (status < 200 || status > 299)) error = "HTTP " + std::to_string(status);
    error_ = std::move(error);
    // A failed exchange keeps no half-read answer that someone could take for a real one.
    if (error_.empty())
        body_ = std::move(body);
    else
        body_.clear();
}

bool Http::IsHttpUrl(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        // The address must be longer than the scheme, or there would be no character to read after
        // it below.
        if (url.size() <= scheme.size()) continue;
        bool same = true;
        for (size_t i = 0; i < scheme.size() && same; ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == scheme[i];
        }
        if (!same) continue;
        const char first = url[scheme.size()];
        return first != '/' && first != '?' && first != '#';
    }
    return false;
}

std::shared_ptr<HttpExchange> Http::Post(HttpRequest request) {
    auto exchange = std::make_shared<HttpExchange>(std::move(request));
    if (!IsHttpUrl(exchange->url()))
        exchange->Finish(0, {}, "not an http or https address");
    else if (!Backend())
        exchange->Finish(0, {}, "no network on this build");
    else
        Backend()->Start(exchange);
    return exchange;
}

void Http::Poll() {
    if (LastPolledFrame() == Time::frameCount) return;
    LastPolledFrame() = Time::frameCount;
    PollNow();
}

void Http::PollNow() {
    if (Backend() && Backend()->Running() > 0) Backend()->Poll();
}

void Http::SetTransport(std::unique_ptr<HttpTransport> transport) {
    Backend() = std::move(transport);
    // Lets the new transport be polled even in a frame that already polled the old one.
    LastPolledFrame() = -1;
}

HttpTransport* Http::transport() { return Backend().get(); }

size_t Http::Running() { return Backend() ? Backend()->Running() : 0; }

}  // namespace engine
