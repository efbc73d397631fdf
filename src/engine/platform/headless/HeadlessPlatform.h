// The backend with no window, no GPU and no sound device: frames run when asked, each a
// fixed 1/60 s of game time.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Tests and automation need runs that repeat exactly, so time here is counted in frames
// rather than read from a clock: N frames are always N/60 s of game time, however long the
// machine takes. Nothing is drawn unless a renderer hands in a drawer (--render).
class HeadlessPlatform {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr float kFrameSeconds = 1.0f / kFramesPerSecond;

    static void RunFrames(int64_t count);
    // Called after every frame to draw it; empty: nothing is drawn.
    static void SetFrameDrawer(std::function<void()> drawer);
    static bool HasFrameDrawer();
};

}  // namespace engine
