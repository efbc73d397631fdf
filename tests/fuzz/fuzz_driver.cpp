// The driver's command lines on a running game: every line gets exactly one line of valid
// JSON back, whatever it holds, and the run goes on. The frames make this one slow (tens of
// inputs a second); fuzz_driver_lines takes the same lines millions of times with the frames
// left unrun.
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzGame.h"

namespace {

// The driver lets one line run up to its caps (about a minute of frames), which is right for
// a script and far too slow for a fuzzer under the sanitizers: a line that runs more than a
// few seconds of frames runs those few seconds. Counts beyond the caps stay as they are, so
// the refusals are still reached.
std::string Bounded(std::string_view line) {
    constexpr std::string_view kFrames = "frames ", kWait = "wait ";
    constexpr long kFewFrames = 300, kDriverMaxFrames = 36'000;
    constexpr double kFewSeconds = 5, kDriverMaxWait = 600;
    if (line.substr(0, kFrames.size()) == kFrames) {
        const std::string_view count = line.substr(kFrames.size());
        long n = 0;
        const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), n);
        if (error == std::errc() && end == count.data() + count.size() && n > kFewFrames &&
            n <= kDriverMaxFrames)
            return "frames " + std::to_string(kFewFrames);
    } else if (line.substr(0, kWait.size()) == kWait) {
        const std::string seconds(line.substr(kWait.size()));
        char* end = nullptr;
        const double s = std::strtod(seconds.c_str(), &end);
        if (end && *end == '\0' && s > kFewSeconds && s <= kDriverMaxWait)
            return "wait " + std::to_string(kFewSeconds);
    }
    return std::string(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Driver& driver = fuzz::Game();
    std::string_view rest = fuzz::Text(data, size);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::string answer = driver.Execute(Bounded(line));
        if (answer.find('\n') != std::string::npos || !nlohmann::json::accept(answer)) std::abort();
    }
    return 0;
}
