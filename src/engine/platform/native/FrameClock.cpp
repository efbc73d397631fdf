#include "engine/platform/native/FrameClock.h"

#include <algorithm>

namespace engine {

void FrameClock::Restart(double now, int targetFrameRate) {
    double period = Period(targetFrameRate);
    last_ = now - (period > 0 ? period : 1.0 / 60.0);
    next_ = now;
}

float FrameClock::Tick(double now, int targetFrameRate) {
    double dt = std::clamp(now - last_, 0.0, kMaxStep);
    last_ = now;
    double period = Period(targetFrameRate);
    if (period <= 0) {
        next_ = now;
    } else {
        // Frames keep to a fixed grid so that rounding does not slow the rate down; a
        // frame more than one period late starts a new grid instead of a burst of catch-ups.
        next_ += period;
        if (next_ < now) next_ = now + period;
    }
    return static_cast<float>(dt);
}

double FrameClock::TimeUntilNextFrame(double now) const { return std::max(0.0, next_ - now); }

double FrameClock::Period(int targetFrameRate) {
    return targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0;
}

}  // namespace engine
