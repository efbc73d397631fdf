// The window-and-frame seam: what every backend (desktop, browser, headless) does for a run.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

// A backend owns the frame loop: it decides when a frame runs and how long it lasts, brings
// the player's input in before it, sets the game's screen size and shows what was drawn
// after it. Everything above the backends (the game, the driver, main/) sees only this, so
// the program's entry picks a host and nothing else changes with the platform.
//
// Three hosts implement it:
// - HeadlessHost (platform/headless): no window; frames run only when stepped, each
//   exactly kStepSeconds of game time, so runs repeat; Run hands the time between frames
//   to a command source (the driver's standard input).
// - NativeHost (platform/native): a GLFW window; Run is the desktop loop, paced by its
//   FrameClock on real time, drawing into the window and presenting each frame.
// - The browser's host (platform/web): Run gives one frame's body to
//   emscripten_set_main_loop_arg with the page's own pacing (fps 0: requestAnimationFrame)
//   and returns only when the loop is cancelled; each callback measures its time, reads
//   the canvas size, calls Frame and lets WebGL present. Quit cancels the loop.
//   StepFrames runs frames synchronously, for the browser build's scripted checks.
// Input arrives by the host's own events (GLFW callbacks, the canvas's events) or is
// injected through SetPointer, SetTouches and SetKey, the same calls a script uses.
class FrameHost {
public:
    // A stepped frame: the unit of scripted time.
    static constexpr int kStepsPerSecond = 60;
    static constexpr float kStepSeconds = 1.0f / kStepsPerSecond;

    FrameHost() = default;
    virtual ~FrameHost() = default;
    FrameHost(const FrameHost&) = delete;
    FrameHost& operator=(const FrameHost&) = delete;

    // Runs frames until the run ends: the window closes, the page cancels the loop, the
    // command source runs dry, Quit is called or the game asks to quit.
    virtual void Run() = 0;
    // Runs count frames now, each kStepSeconds of game time however long it takes.
    virtual void StepFrames(int64_t count) = 0;

    // The player's input, as the platform's events would give it; it takes effect in the
    // next frame. The primary pointer at a pixel of the game's screen (y up from the bottom),
    // the current touches (none: all lifted), and one key.
    virtual void SetPointer(Vector2 position, bool down);
    virtual void SetTouches(const std::vector<Vector2>& touches);
    virtual void SetKey(Key key, bool down);

    // Called after every frame to draw it; empty: the host's own drawing, if it has any.
    void SetFrameDrawer(std::function<void()> drawer) { drawer_ = std::move(drawer); }
    bool HasFrameDrawer() const { return static_cast<bool>(drawer_); }

    // Ends the run after the frame in progress.
    void Quit() { quit_ = true; }
    bool Finished() const;

protected:
    // One frame of the game, of `seconds`, then its drawing: the body every host's loop runs.
    void Frame(float seconds);

private:
    std::function<void()> drawer_;
    bool quit_ = false;
};

}  // namespace engine
