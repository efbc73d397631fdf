// Frame time as the components see it. The platform advances it once per frame
// (a fixed 1/60 s in headless runs).
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static inline float deltaTime = 0;          // scaled seconds of the current frame
    static inline float unscaledDeltaTime = 0;  // seconds of the current frame, ignoring timeScale
    static inline double time = 0;              // scaled seconds since start
    static inline double unscaledTime = 0;
    static inline double realtimeSinceStartup = 0;
    static inline float timeScale = 1;
    static inline int64_t frameCount = 0;
};

// Application facts a component may ask for or set.
struct Application {
    static inline int targetFrameRate = 60;
    static inline bool isFocused = true;
    static inline bool quitRequested = false;
    static void Quit() { quitRequested = true; }
};

}  // namespace engine
