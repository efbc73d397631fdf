// Real frame time and frame pacing for the desktop loop.
#pragma once

namespace engine {

// The desktop loop measures real time between frames, but one long stall (a dragged window,
// a debugger) must not move the game by seconds at once, and a display without vsync (a
// virtual one, or a driver that ignores the swap interval) must not run the game as fast as
// the machine allows. This keeps both rules in one place, on plain seconds, so they can be
// checked without a window.
class FrameClock {
public:
    static constexpr double kMaxStep = 0.1;

    // Starts a run (or resumes one after a pause) at `now`; the first step is one nominal
    // frame, not the time spent waiting.
    void Restart(double now, int targetFrameRate);
    // The seconds of the frame that begins at `now`, between 0 and kMaxStep, and plans when
    // the next frame is due.
    float Tick(double now, int targetFrameRate);
    // Seconds to wait from `now` until the next frame is due; 0 when it is due or when
    // the frame rate is not capped (targetFrameRate <= 0).
    double TimeUntilNextFrame(double now) const;

private:
    static double Period(int targetFrameRate);

    double last_ = 0;
    double next_ = 0;
};

}  // namespace engine
