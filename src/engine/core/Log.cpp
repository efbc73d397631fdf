#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {

struct LogState {
    LogSink sink;
    LogLevel minimum = LogLevel::Info;
};

LogState& S() {
    static LogState state;
    return state;
}

}  // namespace

void SetLogSink(LogSink sink) { S().sink = std::move(sink); }

void SetLogLevel(LogLevel minimum) { S().minimum = minimum; }

void LogMessage(LogLevel level, std::string_view line) {
    LogState& s = S();
    if (level < s.minimum) return;
    if (s.sink) {
        s.sink(level, line);
        return;
    }
    // One write per line, so lines from a crash handler or another thread never interleave.
    std::string out(line);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace engine
