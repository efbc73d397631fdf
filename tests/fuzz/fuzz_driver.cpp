// The driver's command lines on a running game: every line gets exactly one line of valid
// JSON back, whatever it holds, and the run goes on.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Driver& driver = fuzz::Game();
    std::string_view rest = fuzz::Text(data, size);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::string answer = driver.Execute(line);
        if (answer.find('\n') != std::string::npos || !nlohmann::json::accept(answer)) std::abort();
    }
    return 0;
}
