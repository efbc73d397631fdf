// A GL ES 3 context without a visible window, for drawing frames nobody watches.
#pragma once

#include <string>

struct GLFWwindow;

namespace engine {

// The headless driver's --render and the image tests draw with the real renderer but show
// nothing: GLFW still needs a window to hold the context, so this opens a small hidden one
// (the renderer draws into framebuffers of its own, of any size). It takes no input. Like
// NativeWindow it owns GLFW while open, so only one of the two is open at a time.
class HiddenGlContext {
public:
    enum class OpenError { None, NoDisplay, NoContext };

    HiddenGlContext() = default;
    ~HiddenGlContext();
    HiddenGlContext(const HiddenGlContext&) = delete;
    HiddenGlContext& operator=(const HiddenGlContext&) = delete;

    // Opens the context and makes it current.
    OpenError Open();
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    // Why the last Open failed, in GLFW's words.
    const std::string& Error() const { return error_; }

private:
    GLFWwindow* window_ = nullptr;
    bool initialized_ = false;
    std::string error_;
};

}  // namespace engine
