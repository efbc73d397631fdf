// The backend with no window, no GPU and no sound device: frames run when asked, each a
// fixed 1/60 s of game time.
#pragma once

#include <functional>

#include "engine/platform/FrameHost.h"

namespace engine {

// Tests and automation need runs that repeat exactly, so time here is counted in frames
// rather than read from a clock: N frames are always N/60 s of game time, however long the
// machine takes. Nothing runs between steps; Run gives that time to a command source, which
// steps frames as its commands say. The screen keeps the size given at boot. Nothing is
// drawn unless a renderer hands in a drawer (--render).
class HeadlessHost : public FrameHost {
public:
    // Called until it answers false (its input ran dry) or the run is finished.
    using CommandSource = std::function<bool()>;

    void SetCommandSource(CommandSource source) { source_ = std::move(source); }

    void Run() override;
    void StepFrames(int64_t count) override;

private:
    CommandSource source_;
};

}  // namespace engine
