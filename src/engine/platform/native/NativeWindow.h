// The desktop window: a GLFW window with its OpenGL ES 3.0 context, events and full screen.
#pragma once

#include <string>

#include "engine/platform/native/NativeInput.h"

struct GLFWwindow;
struct GLFWmonitor;

namespace engine {

// Everything the desktop loop needs from GLFW, and nothing else sees GLFW: opening a
// window with a GL ES 3.0 context (through EGL, or the window system's own context API
// where EGL is missing), vsync, the framebuffer size in pixels and the game's screen in it,
// focus and iconify state, full screen on F11 or Alt+Enter, and the mouse and keys fed to
// Input. GLFW keeps global state, so only one window is open at a time.
class NativeWindow {
public:
    enum class OpenError { None, NoDisplay, NoContext };

    NativeWindow() = default;
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    // Opens a resizable window of width × height screen coordinates (scaled by the
    // monitor's content scale, shrunk to fit the monitor) with its context current.
    OpenError Open(int width, int height, const char* title);
    void Close();
    // Why the last Open failed, in GLFW's words.
    const std::string& Error() const { return error_; }

    // Handles pending events; a full-screen request from a key is carried out here.
    void PollEvents();
    // Waits until an event arrives or `timeout` seconds pass (forever when negative).
    void WaitEvents(double timeout);
    void SwapBuffers();
    void ToggleFullscreen();

    bool ShouldClose() const;
    bool Iconified() const { return iconified_; }
    bool Focused() const { return focused_; }
    // The game's screen in the framebuffer: the portrait rectangle that fits, margins around.
    const ScreenFit& screenFit() const { return input_.fit(); }
    // Seconds on GLFW's monotonic clock.
    static double Now();

private:
    static NativeWindow* From(GLFWwindow* window);
    static void OnError(int code, const char* description);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnScroll(GLFWwindow* window, double dx, double dy);
    static void OnResize(GLFWwindow* window, int width, int height);
    static void OnFocus(GLFWwindow* window, int focused);
    static void OnIconify(GLFWwindow* window, int iconified);

    GLFWwindow* CreateWithContext(int width, int height, const char* title);
    void FitToWorkArea();
    void InstallCallbacks();
    void UpdateSizes();
    GLFWmonitor* MonitorUnderWindow() const;
    void AfterEvents();

    bool initialized_ = false;
    GLFWwindow* window_ = nullptr;
    std::string error_;
    NativeInput input_;
    bool focused_ = true;
    bool iconified_ = false;
    bool fullscreenRequested_ = false;
    // Where the window was before going full screen, to come back to it.
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
};

}  // namespace engine
