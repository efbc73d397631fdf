// The desktop's HTTP backend: libcurl's multi interface, polled from the main thread.
#pragma once

#include <memory>

#include "engine/net/Http.h"

namespace engine {

// Every transfer runs inside one multi handle that Poll moves on without waiting (names are
// looked up on libcurl's resolver thread). https uses the system's certificates. Redirects
// are not followed, only http and https are spoken, and each exchange has its own time-out
// and answer cap (HttpRequest). Destroying the backend ends its running transfers as
// failures.
std::unique_ptr<HttpTransport> MakeCurlTransport();

// Whether any network other than loopback is up: an interface that is up and running with
// an IPv4 or IPv6 address. A server on this machine (loopback in the address) counts as
// reachable too, so a local test server works with the network cable out.
bool ProbeInternetReachable(std::string_view serverUrl = {});

}  // namespace engine
