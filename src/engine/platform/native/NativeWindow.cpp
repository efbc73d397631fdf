/*
 * Opens a GLFW window with its context and leads GLFW's plain callbacks back to the object through
 * the window's user pointer. While events are polled or waited for, the callbacks pass input to
 * NativeInput and record focus and iconify state. A full-screen key only leaves a request, which
 * AfterEvents carries out once dispatch has ended. UpdateSizes gives the measured sizes to the
 * input object, whose fit then serves both the pointer and the drawing.
 */
#include "engine/platform/native/NativeWindow.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {

// GLFW reports errors through one global callback without user data. While a window
// opens they are kept for the caller's one-line message; afterwards they go to stderr.
std::string gOpenErrors;
// Decides where OnError sends a message. Every way out of Open after this is set has to clear it,
// or later errors would pile up in gOpenErrors instead of being logged.
bool gOpening = false;

// A variable that is set but empty counts as unset.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

NativeWindow::~NativeWindow() { Close(); }

NativeWindow::OpenError NativeWindow::Open(int width, int height, const char* title) {
    error_.clear();
    if (window_) {
        error_ = "a window is already open";
        return OpenError::NoContext;
    }
    // GLFW allows this before glfwInit, and it has to come first for the reason of a failed
    // glfwInit to be caught.
    glfwSetErrorCallback(OnError);
    gOpenErrors.clear();
    gOpening = true;
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        gOpening = false;
        error_ = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return OpenError::NoDisplay;
    }
    if (!glfwInit()) {
        gOpening = false;
        error_ = gOpenErrors;
        return OpenError::NoDisplay;
    }
    initialized_ = true;
    window_ = CreateWithContext(width, height, title);
    gOpening = false;
    if (!window_) {
        error_ = gOpenErrors;
        // window_ is null here, so this only terminates GLFW, and another Open can start afresh.
        Close();
        return OpenError::NoContext;
    }
    // The callbacks use this pointer without testing it, so it is set before they are installed.
    glfwSetWindowUserPointer(window_, this);
    glfwMakeContextCurrent(window_);
    // The swap interval belongs to the current context, so this must follow
    // glfwMakeContextCurrent.
    glfwSwapInterval(1);
    FitToWorkArea();
    InstallCallbacks();
    // The size callbacks report changes only, and FitToWorkArea ran before they were installed, so
    // the starting sizes are read here.
    UpdateSizes();
    glfwShowWindow(window_);
    // Focus arrives by event once the window manager grants it; assuming it until told
    // otherwise keeps a pause/resume pair from firing at start-up.
    focused_ = true;
    iconified_ = false;
    return OpenError::None;
}

// The window goes before GLFW itself. Each member is reset once released, so the destructor finds
// nothing to do after an explicit Close.
void NativeWindow::Close() {
    if (window_) {
        glfwDestroyWindow(window_);
        window_ = nullptr;
    }
    if (initialized_) {
        glfwTerminate();
        initialized_ = false;
    }
}

void NativeWindow::PollEvents() {
    glfwPollEvents();
    AfterEvents();
}

void NativeWindow::WaitEvents(double timeout) {
    // glfwWaitEventsTimeout does not accept a negative time, so waiting forever needs the other
    // call.
    if (timeout < 0)
        glfwWaitEvents();
    else
        glfwWaitEventsTimeout(timeout);
    AfterEvents();
}

void NativeWindow::SwapBuffers() { glfwSwapBuffers(window_); }

void NativeWindow::ToggleFullscreen() {
    // GLFW names a monitor only for a full-screen window, so this answers which way to switch
    // without a flag of our own.
    if (glfwGetWindowMonitor(window_)) {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedWidth_,
                             windowedHeight_, 0);
    } else {
        GLFWmonitor* monitor = MonitorUnderWindow();
        if (!monitor) return;
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        if (!mode) return;
        // The window's place is read before the switch, since afterwards GLFW would report the
        // full-screen one.
        glfwGetWindowPos(window_, &windowedX_, &windowedY_);
        glfwGetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    }
    // Some drivers drop the swap interval when the surface changes.
    glfwSwapInterval(1);
    UpdateSizes();
}

bool NativeWindow::ShouldClose() const { return glfwWindowShouldClose(window_) != 0; }

double NativeWindow::Now() { return glfwGetTime(); }

NativeWindow* NativeWindow::From(GLFWwindow* window) {
    return static_cast<NativeWindow*>(glfwGetWindowUserPointer(window));
}

void NativeWindow::OnError(int, const char* description) {
    if (gOpening) {
        if (!gOpenErrors.empty()) gOpenErrors += "; ";
        gOpenErrors += description;
    } else {
        engine::LogError("tilerise: GLFW: {}", description);
    }
}

void NativeWindow::OnKey(GLFWwindow* window, int key, int, int action, int mods) {
    NativeWindow* self = From(window);
    bool enter = key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER;
    // Only the press is taken out. The repeats and the release still reach input_, where KeyFor
    // maps these keys to Key::None and they are dropped.
    if (action == GLFW_PRESS && (key == GLFW_KEY_F11 || (enter && (mods & GLFW_MOD_ALT)))) {
        // Switching monitors inside GLFW's own event dispatch is not safe on every
        // platform; it happens once the events are handled.
        self->fullscreenRequested_ = true;
        return;
    }
    self->input_.OnKey(key, action);
}

void NativeWindow::OnCursor(GLFWwindow* window, double x, double y) {
    From(window)->input_.OnCursor(x, y);
}

void NativeWindow::OnMouseButton(GLFWwindow* window, int button, int action, int) {
    From(window)->input_.OnMouseButton(button, action);
}

void NativeWindow::OnScroll(GLFWwindow* window, double dx, double dy) {
    From(window)->input_.OnScroll(dx, dy);
}

// Serves both the window and the framebuffer callback. Their arguments are in different units, so
// they are ignored and both sizes are read again.
void NativeWindow::OnResize(GLFWwindow* window, int, int) { From(window)->UpdateSizes(); }

void NativeWindow::OnFocus(GLFWwindow* window, int focused) {
    NativeWindow* self = From(window);
    self->focused_ = focused != 0;
    if (!self->focused_) self->input_.ReleaseAll();
}

void NativeWindow::OnIconify(GLFWwindow* window, int iconified) {
    From(window)->iconified_ = iconified != 0;
}

GLFWwindow* NativeWindow::CreateWithContext(int width, int height, const char* title) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // The window stays hidden until Open has fitted it to the monitor, so the player does not see
    // it change size.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    // Frames are drawn offscreen with their own depth and only copied here: a window-sized
    // depth-stencil buffer would be memory nobody touches.
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    // Hints persist between attempts, so only the context API changes. If EGL fails and the second
    // attempt succeeds, EGL's message stays in gOpenErrors unused until the next Open clears it.
    for (int api : {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API}) {
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
        if (GLFWwindow* window = glfwCreateWindow(width, height, title, nullptr, nullptr))
            return window;
    }
    return nullptr;
}

void NativeWindow::FitToWorkArea() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!monitor) return;
    int x = 0, y = 0, areaWidth = 0, areaHeight = 0;
    glfwGetMonitorWorkarea(monitor, &x, &y, &areaWidth, &areaHeight);
    int width = 0, height = 0;
    glfwGetWindowSize(window_, &width, &height);
    // Sizes that could not be read stay zero; the window is then left as it is, which also keeps
    // the divisions below from dividing by zero.
    if (areaWidth <= 0 || areaHeight <= 0 || width <= 0 || height <= 0) return;
    if (width <= areaWidth && height <= areaHeight) return;
    // Keep the shape: a portrait game squeezed into a landscape box is still portrait.
    double scale =
        std::min(static_cast<double>(areaWidth) / width, static_cast<double>(areaHeight) / height);
    // A 1080×1920 window in a 1920×960 work area gets the scale min(1.78, 0.5) = 0.5 and becomes
    // 540×960. The lower bound of 1 keeps a very thin window from being rounded down to nothing.
    glfwSetWindowSize(window_, std::max(1, static_cast<int>(width * scale)),
                      std::max(1, static_cast<int>(height * scale)));
}

void NativeWindow::InstallCallbacks() {
    glfwSetKeyCallback(window_, OnKey);
    glfwSetCursorPosCallback(window_, OnCursor);
    glfwSetMouseButtonCallback(window_, OnMouseButton);
    glfwSetScrollCallback(window_, OnScroll);
    glfwSetWindowSizeCallback(window_, OnResize);
    glfwSetFramebufferSizeCallback(window_, OnResize);
    glfwSetWindowFocusCallback(window_, OnFocus);
    glfwSetWindowIconifyCallback(window_, OnIconify);
}

void NativeWindow::UpdateSizes() {
    int width = 0, height = 0, framebufferWidth = 0, framebufferHeight = 0;
    glfwGetWindowSize(window_, &width, &height);
    glfwGetFramebufferSize(window_, &framebufferWidth, &framebufferHeight);
    input_.SetSizes(width, height, framebufferWidth, framebufferHeight);
}

GLFWmonitor* NativeWindow::MonitorUnderWindow() const {
    int wx = 0, wy = 0, ww = 0, wh = 0;
    glfwGetWindowPos(window_, &wx, &wy);
    glfwGetWindowSize(window_, &ww, &wh);
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    GLFWmonitor* best = glfwGetPrimaryMonitor();
    long bestArea = 0;
    for (int i = 0; i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (!mode) continue;
        int mx = 0, my = 0;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        // Without the clamp to 0, a monitor apart from the window in both directions would give
        // two negative lengths, whose product looks like a real area.
        long overlapX = std::max(0, std::min(wx + ww, mx + mode->width) - std::max(wx, mx));
        long overlapY = std::max(0, std::min(wy + wh, my + mode->height) - std::max(wy, my));
        // With two 1920×1080 monitors side by side, an 800 high window spanning x 1500 to 2500
        // covers 420 × 800 of the first and 580 × 800 of the second, so the second wins. A tie
        // keeps the earlier one, and a window outside them all keeps the primary.
        if (overlapX * overlapY > bestArea) {
            bestArea = overlapX * overlapY;
            best = monitors[i];
        }
    }
    return best;
}

void NativeWindow::AfterEvents() {
    if (!fullscreenRequested_) return;
    // One flag holds the request, so several presses within one round of events switch only once.
    fullscreenRequested_ = false;
    ToggleFullscreen();
}

}  // namespace engine
