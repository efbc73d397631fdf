/*
 * Holds the latest cursor position, button states and window sizes, and turns each raw event into
 * Input calls. The cursor is stored in screen coordinates and converted anew for every use, first
 * to framebuffer pixels and then through the ScreenFit to the game's screen. The margin test and
 * the reported pointer therefore both depend on the sizes last given to SetSizes.
 */
#include "engine/platform/native/NativeInput.h"

#include <GLFW/glfw3.h>

namespace engine {

void NativeInput::SetSizes(int windowWidth, int windowHeight, int framebufferWidth,
                           int framebufferHeight) {
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    framebufferWidth_ = framebufferWidth;
    framebufferHeight_ = framebufferHeight;
    fit_ = ScreenFit::For(framebufferWidth, framebufferHeight);
    // The same cursor lands on other pixels after a resize.
    Input::SetPointer(Pointer(), buttonDown_);
}

void NativeInput::OnCursor(double x, double y) {
    cursorX_ = x;
    cursorY_ = y;
    Input::SetPointer(Pointer(), buttonDown_);
}

void NativeInput::OnMouseButton(int button, int action) {
    if (button == GLFW_MOUSE_BUTTON_RIGHT) {
        // Only a press is tested against the game's screen. A release passes wherever the cursor
        // is, or a drag that ends on a margin would leave the button held.
        if (action == GLFW_PRESS && !fit_.Contains(FramebufferPixel())) return;
        secondaryDown_ = action == GLFW_PRESS;
        Input::SetSecondaryButton(secondaryDown_);
        return;
    }
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    if (action == GLFW_PRESS && !fit_.Contains(FramebufferPixel())) return;
    buttonDown_ = action == GLFW_PRESS;
    Input::SetPointer(Pointer(), buttonDown_);
}

void NativeInput::OnScroll(double, double dy) {
    if (!fit_.Contains(FramebufferPixel())) return;
    Input::AddScroll(static_cast<float>(dy));
}

void NativeInput::OnKey(int key, int action) {
    Key k = KeyFor(key);
    // Auto-repeat is no new press: a held arrow moves the board once.
    if (k == Key::None || action == GLFW_REPEAT) return;
    Input::SetKey(k, action == GLFW_PRESS);
}

void NativeInput::ReleaseAll() {
    // Cleared here as well as in Input, because the next OnCursor reports this flag again.
    buttonDown_ = false;
    secondaryDown_ = false;
    Input::SetPointer(Pointer(), false);
    Input::SetSecondaryButton(false);
    // This list has to cover every key KeyFor can return; one left out would stay held after focus
    // loss.
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Escape}) Input::SetKey(k, false);
}

Vector2 NativeInput::ToPixels(double x, double y, int windowWidth, int windowHeight,
                              int framebufferWidth, int framebufferHeight) {
    // A window without area would divide by zero below, so the cursor counts as the origin.
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    double sx = static_cast<double>(framebufferWidth) / windowWidth;
    double sy = static_cast<double>(framebufferHeight) / windowHeight;
    // A 400×800 window with an 800×1600 framebuffer scales by 2, so the cursor at (100, 200)
    // becomes (200, 1600 - 400) = (200, 1200).
    return {static_cast<float>(x * sx), static_cast<float>(framebufferHeight - y * sy)};
}

Key NativeInput::KeyFor(int glfwKey) {
    switch (glfwKey) {
        case GLFW_KEY_UP:
            return Key::Up;
        case GLFW_KEY_DOWN:
            return Key::Down;
        case GLFW_KEY_LEFT:
            return Key::Left;
        case GLFW_KEY_RIGHT:
            return Key::Right;
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
        default:
            return Key::None;
    }
}

Vector2 NativeInput::FramebufferPixel() const {
    return ToPixels(cursorX_, cursorY_, windowWidth_, windowHeight_, framebufferWidth_,
                    framebufferHeight_);
}

Vector2 NativeInput::Pointer() const { return fit_.ToScreen(FramebufferPixel()); }

}  // namespace engine
