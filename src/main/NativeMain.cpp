#include "main/NativeMain.h"

// The desktop window exists only in builds with the native backend.
#if TILERISE_NATIVE

#include <cstdio>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/ScreenFit.h"
#include "engine/platform/native/FrameClock.h"
#include "engine/platform/native/NativeAudio.h"
#include "engine/platform/native/NativeOpenURL.h"
#include "engine/platform/native/NativeRenderer.h"
#include "engine/platform/native/NativeWindow.h"

using engine::Application;
using engine::Device;
using engine::FrameClock;
using engine::NativeWindow;
using engine::World;

namespace {

// A phone's portrait shape at a size that fits most desktops.
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;

// Lets events in while waiting for the next frame to be due, so a display whose swap
// does not wait for vsync still runs at the target rate.
void WaitForNextFrame(NativeWindow& window, const FrameClock& clock) {
    for (double wait = clock.TimeUntilNextFrame(NativeWindow::Now());
         wait > 0 && !window.ShouldClose(); wait = clock.TimeUntilNextFrame(NativeWindow::Now()))
        window.WaitEvents(wait);
}

// Runs frames until the window closes or the game asks to quit.
void RunFrames(NativeWindow& window) {
    engine::NativeRenderer renderer;
    FrameClock clock;
    clock.Restart(NativeWindow::Now(), Application::targetFrameRate);
    bool paused = false;
    while (!window.ShouldClose() && !Application::quitRequested) {
        window.PollEvents();
        Application::isFocused = window.Focused();
        bool pausedNow = window.Iconified() || !window.Focused();
        if (pausedNow != paused) {
            paused = pausedNow;
            World::ApplicationPause(paused);
            engine::AudioListener::pause = paused;
        }
        if (window.Iconified()) {
            // Nobody sees an iconified game: it stands still, as a phone app in the
            // background does, and resumes without counting the time away as a frame.
            window.WaitEvents(-1);
            clock.Restart(NativeWindow::Now(), Application::targetFrameRate);
            continue;
        }
        // The game's screen is the portrait part of the window; the rest is margin.
        const engine::ScreenFit fit = window.screenFit();
        Device::SetScreenSize(fit.width, fit.height);
        World::Frame(clock.Tick(NativeWindow::Now(), Application::targetFrameRate));
        renderer.DrawFrame(fit);
        window.SwapBuffers();
        WaitForNextFrame(window, clock);
    }
}

}  // namespace

int RunNativeGame(const BootOptions& opts) {
    bool sized = opts.screenWidth > 0 && opts.screenHeight > 0;
    NativeWindow window;
    switch (window.Open(sized ? opts.screenWidth : kDefaultWidth,
                        sized ? opts.screenHeight : kDefaultHeight, "Tile Rise")) {
        case NativeWindow::OpenError::None:
            break;
        case NativeWindow::OpenError::NoDisplay:
            std::fprintf(stderr,
                         "tilerise: no display available (set DISPLAY or use --headless)\n");
            return 2;
        case NativeWindow::OpenError::NoContext:
            std::fprintf(stderr, "tilerise: cannot create an OpenGL ES 3.0 context: %s\n",
                         window.Error().c_str());
            return 1;
    }
    Device::SetUrlOpener(engine::NativeOpenURL);
    // The sound device opens before the game, so the title music finds it.
    engine::NativeAudio audio;
    BootGame(opts);
    RunFrames(window);
    ShutdownGame();
    Device::SetUrlOpener(nullptr);
    window.Close();
    return 0;
}

#endif  // TILERISE_NATIVE
