// The browser's frame host: the page's canvas, its WebGL 2 context, input, sound and pacing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FrameHost.h"
#include "engine/platform/native/NativeInput.h"

struct GLFWwindow;
struct EmscriptenTouchEvent;

namespace engine {

class NativeAudio;
class NativeRenderer;

// Frames run on the page's animation frames (emscripten_set_main_loop, fps 0), each for the
// real time since the last one, clamped so that a tab coming back from the background does
// not jump the game forward. The canvas's backing store follows its CSS size times the
// device pixel ratio; the game's screen is the portrait part of it (ScreenFit), so a phone
// turned to landscape still shows the whole game. Mouse and keys come through GLFW, fingers
// through html5.h's touch events (several at once, each kept only if it began on the game's
// screen); the page never scrolls or zooms under them. A hidden page pauses the game and its
// sound. The GL renderer, the input mapping and the OpenAL mixer are the desktop's own.
class WebHost : public FrameHost {
public:
    WebHost();
    ~WebHost() override;

    // Makes the WebGL 2 context on the page's #canvas, and the sound, URL opener, share and
    // page hooks; false with why when the browser has no WebGL 2.
    bool Open(std::string& why);

    // Hands the frame loop to the browser; returns only in a build that is told to (tests).
    void Run() override;
    void StepFrames(int64_t count) override;

    // A sentence shown over the page, in place of the game or above it.
    static void ShowNotice(const std::string& text);

    // A pixel of the game's screen (y up) as a point of the page, in CSS pixels from the
    // canvas's top-left corner.
    Vector2 PagePointOf(Vector2 screenPixel) const;
    // The main thread's time in each of the last frames, oldest first.
    std::vector<double> FrameMilliseconds() const;

private:
    static void Tick(void* self);
    static int OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static bool OnVisibility(int type, const void* event, void* self);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnScroll(GLFWwindow* window, double dx, double dy);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);

    void RunFrame(float seconds);
    void FollowCanvas();
    void FollowSafeArea();
    void SetPaused(bool paused);

    GLFWwindow* window_ = nullptr;
    NativeInput input_;
    std::unique_ptr<NativeAudio> audio_;
    std::unique_ptr<NativeRenderer> renderer_;
    int canvasWidth_ = 0, canvasHeight_ = 0;
    double cssWidth_ = 0, cssHeight_ = 0;
    double lastTime_ = 0;
    bool paused_ = false;
    // Fingers that began on the game's screen, in the order they touched.
    struct Finger {
        long id;
        Vector2 position;
    };
    std::vector<Finger> fingers_;
    // The last frames' main-thread times, a ring.
    static constexpr size_t kTimedFrames = 240;
    std::vector<double> frameMs_;
    size_t nextTimed_ = 0;
};

}  // namespace engine
