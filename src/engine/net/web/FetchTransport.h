// The browser's HTTP backend: Emscripten's fetch, whose callbacks the browser runs between
// frames on the main thread.
#pragma once

#include <memory>

#include "engine/net/Http.h"

namespace engine {

// Same contract as the desktop's backend: http and https only, the exchange's time-out and
// answer cap. The browser sets Content-Length itself (scripts may not), and it follows
// redirects and applies the page's cross-origin rules: the game server must allow the game's
// origin.
std::unique_ptr<HttpTransport> MakeFetchTransport();

}  // namespace engine
