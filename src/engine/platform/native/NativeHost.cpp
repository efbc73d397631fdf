#include "engine/platform/native/NativeHost.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/ScreenFit.h"
#include "engine/platform/native/NativeAudio.h"
#include "engine/platform/native/NativeOpenURL.h"
#include "engine/platform/native/NativeRenderer.h"
#include "engine/platform/native/NativeShare.h"

namespace engine {

NativeHost::NativeHost() = default;

NativeHost::~NativeHost() { Close(); }

NativeWindow::OpenError NativeHost::Open(int width, int height, const char* title) {
    const NativeWindow::OpenError error = window_.Open(width, height, title);
    if (error != NativeWindow::OpenError::None) return error;
    Device::SetUrlOpener(NativeOpenURL);
    share_ = std::make_unique<NativeShare>();
    audio_ = std::make_unique<NativeAudio>();
    return error;
}

void NativeHost::Close() {
    renderer_.reset();
    if (audio_) Device::SetUrlOpener(nullptr);
    share_.reset();
    window_.Close();
    // The sound device outlives the window, as it came after it.
    audio_.reset();
}

void NativeHost::Run() {
    clock_.Restart(NativeWindow::Now(), Application::targetFrameRate);
    while (!window_.ShouldClose() && !Finished()) {
        if (!TakeEvents()) continue;
        RunFrame(clock_.Tick(NativeWindow::Now(), Application::targetFrameRate));
        WaitForNextFrame();
    }
    // The renderer's resources go before the game's, which it draws.
    renderer_.reset();
}

void NativeHost::StepFrames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        window_.PollEvents();
        RunFrame(kStepSeconds);
    }
}

bool NativeHost::TakeEvents() {
    window_.PollEvents();
    Application::isFocused = window_.Focused();
    const bool pausedNow = window_.Iconified() || !window_.Focused();
    if (pausedNow != paused_) {
        paused_ = pausedNow;
        World::ApplicationPause(paused_);
        AudioListener::pause = paused_;
    }
    if (!window_.Iconified()) return true;
    // Nobody sees an iconified game: it resumes without counting the time away as a frame.
    window_.WaitEvents(-1);
    clock_.Restart(NativeWindow::Now(), Application::targetFrameRate);
    return false;
}

void NativeHost::RunFrame(float seconds) {
    // The game's screen is the portrait part of the window; the rest is margin.
    const ScreenFit fit = window_.screenFit();
    Device::SetScreenSize(fit.width, fit.height);
    // Made at the first frame, after the game has booted, as the window's own drawer.
    if (!renderer_) renderer_ = std::make_unique<NativeRenderer>();
    Frame(seconds);
    if (!HasFrameDrawer()) renderer_->DrawFrame(fit);
    window_.SwapBuffers();
}

// Lets events in while waiting for the next frame to be due, so a display whose swap does
// not wait for vsync still runs at the target rate.
void NativeHost::WaitForNextFrame() {
    for (double wait = clock_.TimeUntilNextFrame(NativeWindow::Now());
         wait > 0 && !window_.ShouldClose(); wait = clock_.TimeUntilNextFrame(NativeWindow::Now()))
        window_.WaitEvents(wait);
}

}  // namespace engine
