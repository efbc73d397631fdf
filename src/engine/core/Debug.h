// The game's diagnostic log. It is switched off: every operation does nothing, so log calls
// can stay where they document what happened without ever reaching the player or stdout.
#pragma once

namespace engine {

class Debug {
public:
    template <typename... A>
    static void Log(A&&...) {}
    template <typename... A>
    static void LogWarning(A&&...) {}
    template <typename... A>
    static void LogError(A&&...) {}
    template <typename... A>
    static void LogFormat(A&&...) {}
    template <typename... A>
    static void LogWarningFormat(A&&...) {}
    template <typename... A>
    static void LogErrorFormat(A&&...) {}
    template <typename... A>
    static void LogException(A&&...) {}
};

}  // namespace engine
