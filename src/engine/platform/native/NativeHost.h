// The desktop backend's run: a GLFW window, its sound device, and the frame loop on real time.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/FrameHost.h"
#include "engine/platform/native/FrameClock.h"
#include "engine/platform/native/NativeWindow.h"

namespace engine {

class NativeAudio;
class NativeRenderer;
class NativeShare;

// The desktop's frame host. Each frame takes the window's events in, runs the game for the
// real time since the last one (FrameClock: clamped, paced to the target rate even without
// vsync), draws the game's screen into its place in the window and presents it. An
// iconified window stands still, as a phone app in the background does, and a window out
// of focus pauses the game and its sound. The game's screen size follows the window.
class NativeHost : public FrameHost {
public:
    NativeHost();
    ~NativeHost() override;

    // Opens a window of width × height screen coordinates with its GL ES 3 context, the
    // browser opener for web addresses, the pictures folder as the share and the sound
    // device (before the game boots, so that the title music finds it). Error() says why it
    // failed, in GLFW's words.
    NativeWindow::OpenError Open(int width, int height, const char* title);
    const std::string& Error() const { return window_.Error(); }
    void Close();

    // Until the window closes or the game asks to quit.
    void Run() override;
    // Stepped frames still take the window's events and present what they draw.
    void StepFrames(int64_t count) override;

private:
    // Takes the window's events in and applies focus and iconify; false while iconified,
    // after waiting until the window is back.
    bool TakeEvents();
    void RunFrame(float seconds);
    void WaitForNextFrame();

    NativeWindow window_;
    std::unique_ptr<NativeAudio> audio_;
    std::unique_ptr<NativeRenderer> renderer_;
    std::unique_ptr<NativeShare> share_;
    FrameClock clock_;
    bool paused_ = false;
};

}  // namespace engine
