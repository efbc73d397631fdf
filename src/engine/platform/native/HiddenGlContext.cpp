/*
 * Opens a hidden window to hold an OpenGL ES 3.0 context and takes it down again. While Open runs,
 * the error callback gathers GLFW's messages in variables shared by the file, and a failure's
 * reason is made from them. Close undoes only the stages that were reached, so it serves a
 * half-finished Open as well as the destructor.
 */
#include "engine/platform/native/HiddenGlContext.h"

#include <GLFW/glfw3.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {

// GLFW reports errors through one callback without user data: kept while opening, for the
// caller's one-line reason, and on stderr afterwards.
std::string gErrors;
bool gOpening = false;

void OnError(int, const char* description) {
    if (gOpening) {
        if (!gErrors.empty()) gErrors += "; ";
        gErrors += description;
    } else {
        engine::LogError("tilerise: GLFW: {}", description);
    }
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

HiddenGlContext::~HiddenGlContext() { Close(); }

HiddenGlContext::OpenError HiddenGlContext::Open() {
    error_.clear();
    if (window_) return OpenError::None;
    // Tested before GLFW starts, so a machine without a display gets a plain reason; a variable
    // set to nothing counts as unset.
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        error_ = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return OpenError::NoDisplay;
    }
    glfwSetErrorCallback(OnError);
    gErrors.clear();
    gOpening = true;
    if (!glfwInit()) {
        gOpening = false;
        error_ = gErrors.empty() ? "GLFW cannot start" : gErrors;
        return OpenError::NoDisplay;
    }
    initialized_ = true;
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_FOCUSED, GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    // EGL is tried first, then the platform's own API. The other hints persist between attempts,
    // so only this one is set again.
    for (int api : {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API}) {
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
        window_ = glfwCreateWindow(64, 64, "Tile Rise (hidden)", nullptr, nullptr);
        if (window_) break;
    }
    gOpening = false;
    if (!window_) {
        error_ = gErrors.empty() ? "no OpenGL ES 3.0 context" : gErrors;
        Close();
        return OpenError::NoContext;
    }
    // The swap interval belongs to the current context, so this must come first.
    glfwMakeContextCurrent(window_);
    // Nobody watches: frames must not wait for a display refresh.
    glfwSwapInterval(0);
    return OpenError::None;
}

// The window goes before GLFW is terminated, and both fields are cleared, so a second call does
// nothing.
void HiddenGlContext::Close() {
    if (window_) {
        glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(window_);
        window_ = nullptr;
    }
    if (initialized_) {
        glfwTerminate();
        initialized_ = false;
    }
}

}  // namespace engine
