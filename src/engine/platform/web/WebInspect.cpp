/*
 * Answers a page's text queries about the running game with JSON text. tilerise_inspect hands the
 * line to Inspect, which passes state and find on to a Driver over the host and answers where,
 * frames and memory itself. Both rely on the host pointer that SetInspectedHost stores; while it
 * is null, every query gets an error.
 */
#include "engine/platform/web/WebInspect.h"

#include <emscripten.h>
#include <emscripten/heap.h>

#include <string>

#include "engine/driver/Driver.h"
#include "engine/platform/web/WebHost.h"
#include "engine/ui/ScreenPoint.h"

namespace engine {

namespace {

WebHost* inspected = nullptr;

Driver::Json Inspect(const std::string& line) {
    if (!inspected) return Driver::Error("the game is not running");
    const Driver::Command command(line);
    const std::string& name = command.name();
    if (name == "state" || name == "find") return Driver(*inspected).Run(line);
    if (name == "where") {
        const Driver::Found found = Driver::Resolve(command.Tail(0));
        if (!found.object) return Driver::Error(found.error);
        const std::optional<Vector2> at = ScreenPointOf(found.object);
        if (!at) return Driver::Error("no place on the screen");
        const Vector2 page = inspected->PagePointOf(*at);
        return {{"x", page.x}, {"y", page.y}};
    }
    if (name == "frames") return {{"ms", inspected->FrameMilliseconds()}};
    if (name == "memory") return {{"heap", emscripten_get_heap_size()}};
    return Driver::Error("usage: state | find PATH | where PATH | frames | memory");
}

}  // namespace

void SetInspectedHost(WebHost* host) { inspected = host; }

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE const char* tilerise_inspect(const char* line) {
    // Static so the returned pointer outlives the call; the next call overwrites it, so copy the
    // text first.
    static std::string answer;
    answer = engine::Inspect(line ? line : "").dump();
    return answer.c_str();
}
