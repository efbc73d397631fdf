#include "engine/platform/web/WebHost.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/ScreenFit.h"
#include "engine/platform/native/NativeAudio.h"
#include "engine/platform/native/NativeRenderer.h"
#include "engine/platform/web/WebInspect.h"
#include "engine/platform/web/WebPage.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";
// A frame longer than this (a tab that was in the background, a debugger stop) counts as
// this long, so the game never leaps ahead.
constexpr double kLongestFrame = 0.1;
// The backing store's pixels at most: a phone's full device resolution costs the fill rate
// of four desktop windows for a picture no sharper at arm's length.
constexpr double kMostPixels = 1600.0 * 1000.0;

}  // namespace

WebHost::WebHost() = default;

WebHost::~WebHost() {
    SetInspectedHost(nullptr);
    renderer_.reset();
    audio_.reset();
    if (window_) {
        glfwDestroyWindow(window_);
        glfwTerminate();
    }
}

bool WebHost::Open(std::string& why) {
    if (!glfwInit()) {
        why = "the page's canvas cannot be used";
        return false;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    // The canvas's own size until the first frame sizes it.
    window_ = glfwCreateWindow(360, 640, "Tile Rise", nullptr, nullptr);
    if (!window_) {
        why = "this browser has no WebGL 2";
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(window_);
    glfwSetWindowUserPointer(window_, this);
    glfwSetCursorPosCallback(window_, OnCursor);
    glfwSetMouseButtonCallback(window_, OnMouseButton);
    glfwSetScrollCallback(window_, OnScroll);
    glfwSetKeyCallback(window_, OnKey);
    // Fingers are ours: GLFW would make one mouse of them all.
    WebPage::DetachGlfwTouches();
    for (auto set :
         {emscripten_set_touchstart_callback_on_thread, emscripten_set_touchmove_callback_on_thread,
          emscripten_set_touchend_callback_on_thread,
          emscripten_set_touchcancel_callback_on_thread})
        set(kCanvas, this, true, OnTouch, EM_CALLBACK_THREAD_CONTEXT_CALLING_THREAD);
    emscripten_set_visibilitychange_callback(
        this, false, [](int type, const EmscriptenVisibilityChangeEvent* event, void* self) {
            return static_cast<EM_BOOL>(OnVisibility(type, event, self));
        });

    Device::SetUrlOpener(WebPage::OpenInNewTab);
    WebPage::FetchMissingFiles();
    audio_ = std::make_unique<NativeAudio>();
    SetInspectedHost(this);
    WebPage::ResumeAudioOnGesture();
    FollowCanvas();
    return true;
}

void WebHost::Run() {
    lastTime_ = emscripten_get_now() / 1000.0;
    // fps 0: the browser's animation frames; simulating the infinite loop keeps main's
    // stack (and what it owns) alive for the page's life.
    emscripten_set_main_loop_arg(Tick, this, 0, true);
}

void WebHost::StepFrames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) RunFrame(kStepSeconds);
}

void WebHost::Tick(void* self) {
    auto* host = static_cast<WebHost*>(self);
    const double now = emscripten_get_now() / 1000.0;
    const double seconds = std::clamp(now - host->lastTime_, 0.0, kLongestFrame);
    host->lastTime_ = now;
    if (host->Finished()) {
        emscripten_cancel_main_loop();
        WebPage::Ended();
        return;
    }
    try {
        host->RunFrame(static_cast<float>(seconds));
    } catch (const std::exception& e) {
        // Nothing above the loop could catch it: the page would freeze on its last frame.
        LogError("tilerise: a frame failed: {}", e.what());
        emscripten_cancel_main_loop();
        WebPage::ShowNotice("Tile Rise stopped with an error. Reload the page to play again.");
        return;
    }
    const double ms = emscripten_get_now() - now * 1000.0;
    if (host->frameMs_.size() < kTimedFrames)
        host->frameMs_.push_back(ms);
    else
        host->frameMs_[host->nextTimed_] = ms;
    host->nextTimed_ = (host->nextTimed_ + 1) % kTimedFrames;
}

std::vector<double> WebHost::FrameMilliseconds() const {
    std::vector<double> ordered;
    ordered.reserve(frameMs_.size());
    for (size_t i = 0; i < frameMs_.size(); ++i)
        ordered.push_back(frameMs_[(nextTimed_ + i) % frameMs_.size()]);
    return ordered;
}

Vector2 WebHost::PagePointOf(Vector2 screenPixel) const {
    const ScreenFit& fit = input_.fit();
    const double scale = cssWidth_ > 0 ? canvasWidth_ / cssWidth_ : 1.0;
    const double x = (fit.x + screenPixel.x) / scale;
    const double y = (canvasHeight_ - (fit.y + screenPixel.y)) / scale;
    return {static_cast<float>(x), static_cast<float>(y)};
}

void WebHost::RunFrame(float seconds) {
    FollowCanvas();
    const ScreenFit& fit = input_.fit();
    Device::SetScreenSize(fit.width, fit.height);
    FollowSafeArea();
    if (!renderer_) renderer_ = std::make_unique<NativeRenderer>();
    Frame(seconds);
    if (!HasFrameDrawer()) renderer_->DrawFrame(fit);
}

void WebHost::FollowCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    cssWidth = std::max(cssWidth, 1.0);
    cssHeight = std::max(cssHeight, 1.0);
    double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
    ratio = std::min(ratio, std::sqrt(kMostPixels / (cssWidth * cssHeight)));
    ratio = std::max(ratio, 1.0);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (width == canvasWidth_ && height == canvasHeight_ && cssWidth == cssWidth_ &&
        cssHeight == cssHeight_)
        return;
    canvasWidth_ = width;
    canvasHeight_ = height;
    cssWidth_ = cssWidth;
    cssHeight_ = cssHeight;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    // The cursor comes in canvas pixels, as the framebuffer's.
    input_.SetSizes(width, height, width, height);
}

// The page's safe-area insets (CSS pixels) as the part of the game's screen they leave.
void WebHost::FollowSafeArea() {
    const WebPage::Insets insets = WebPage::SafeAreaInsets();
    const ScreenFit& fit = input_.fit();
    const double scale = cssWidth_ > 0 ? canvasWidth_ / cssWidth_ : 1.0;
    // The safe rectangle in canvas pixels, y up from the bottom.
    const double left = insets.left * scale, right = canvasWidth_ - insets.right * scale;
    const double bottom = insets.bottom * scale, top = canvasHeight_ - insets.top * scale;
    const double x0 = std::clamp(left - fit.x, 0.0, static_cast<double>(fit.width));
    const double x1 = std::clamp(right - fit.x, 0.0, static_cast<double>(fit.width));
    const double y0 = std::clamp(bottom - fit.y, 0.0, static_cast<double>(fit.height));
    const double y1 = std::clamp(top - fit.y, 0.0, static_cast<double>(fit.height));
    const Rect area{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                    static_cast<float>(y1 - y0)};
    if (!(Device::safeArea() == area)) Device::SetSafeArea(area);
}

int WebHost::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto* host = static_cast<WebHost*>(self);
    const ScreenFit& fit = host->input_.fit();
    const double scale = host->cssWidth_ > 0 ? host->canvasWidth_ / host->cssWidth_ : 1.0;
    const bool lifting = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    std::vector<Finger> now;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (lifting && touch.isChanged) continue;
        const Vector2 pixel{static_cast<float>(touch.targetX * scale),
                            static_cast<float>(host->canvasHeight_ - touch.targetY * scale)};
        const auto known =
            std::find_if(host->fingers_.begin(), host->fingers_.end(),
                         [&](const Finger& finger) { return finger.id == touch.identifier; });
        // A finger that lands on a margin reaches nothing, to its end.
        if (known == host->fingers_.end() &&
            !(type == EMSCRIPTEN_EVENT_TOUCHSTART && touch.isChanged && fit.Contains(pixel)))
            continue;
        now.push_back(Finger{touch.identifier, fit.ToScreen(pixel)});
    }
    // Fingers keep the order they touched in: the first one is the pointer.
    std::stable_sort(now.begin(), now.end(), [&](const Finger& a, const Finger& b) {
        auto rank = [&](long id) {
            const auto it = std::find_if(host->fingers_.begin(), host->fingers_.end(),
                                         [&](const Finger& finger) { return finger.id == id; });
            return it - host->fingers_.begin();
        };
        return rank(a.id) < rank(b.id);
    });
    host->fingers_ = now;
    std::vector<Vector2> positions;
    positions.reserve(now.size());
    for (const Finger& finger : now) positions.push_back(finger.position);
    host->SetTouches(positions);
    // Handled: no page scroll, zoom or pull-to-refresh, and no mouse events made of it.
    return true;
}

bool WebHost::OnVisibility(int, const void* event, void* self) {
    const auto* visibility = static_cast<const EmscriptenVisibilityChangeEvent*>(event);
    static_cast<WebHost*>(self)->SetPaused(visibility->hidden);
    return false;
}

void WebHost::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Application::isFocused = !paused;
    if (paused) {
        input_.ReleaseAll();
        fingers_.clear();
        Input::SetTouches({});
    }
    World::ApplicationPause(paused);
    AudioListener::pause = paused;
    // What a hidden page has not written yet may never be: the browser can end it unseen.
    if (paused) WebPage::SyncStorage();
    // The time away is no frame.
    lastTime_ = emscripten_get_now() / 1000.0;
}

void WebHost::OnCursor(GLFWwindow* window, double x, double y) {
    static_cast<WebHost*>(glfwGetWindowUserPointer(window))->input_.OnCursor(x, y);
}

void WebHost::OnMouseButton(GLFWwindow* window, int button, int action, int) {
    static_cast<WebHost*>(glfwGetWindowUserPointer(window))->input_.OnMouseButton(button, action);
}

void WebHost::OnScroll(GLFWwindow* window, double dx, double dy) {
    static_cast<WebHost*>(glfwGetWindowUserPointer(window))->input_.OnScroll(dx, dy);
}

void WebHost::OnKey(GLFWwindow* window, int key, int, int action, int) {
    static_cast<WebHost*>(glfwGetWindowUserPointer(window))->input_.OnKey(key, action);
}

void WebHost::ShowNotice(const std::string& text) { WebPage::ShowNotice(text); }

}  // namespace engine
