// The engine's one log: every diagnostic of the engine, the game and the driver goes through
// here, with a level, to one sink (standard error unless redirected).
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string_view>
#include <utility>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// Where the lines go. Tests catch them; the headless driver keeps them on standard error so
// that standard output carries only its answers.
using LogSink = std::function<void(LogLevel, std::string_view)>;

// An empty sink restores standard error.
void SetLogSink(LogSink sink);
// Lines below this level are dropped (default: Info, everything).
void SetLogLevel(LogLevel minimum);
// One line, without its line break.
void LogMessage(LogLevel level, std::string_view line);

template <typename... A>
void LogInfo(fmt::format_string<A...> format, A&&... args) {
    LogMessage(LogLevel::Info, fmt::format(format, std::forward<A>(args)...));
}
template <typename... A>
void LogWarning(fmt::format_string<A...> format, A&&... args) {
    LogMessage(LogLevel::Warning, fmt::format(format, std::forward<A>(args)...));
}
template <typename... A>
void LogError(fmt::format_string<A...> format, A&&... args) {
    LogMessage(LogLevel::Error, fmt::format(format, std::forward<A>(args)...));
}

}  // namespace engine
