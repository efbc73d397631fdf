// Desktop input: GLFW's mouse and keyboard events fed to the engine's Input.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/platform/ScreenFit.h"

namespace engine {

// GLFW reports the cursor in screen coordinates from the window's top-left corner, while
// the game reads pixels upward from the bottom-left of its own screen, which is the fitted
// part of the framebuffer (ScreenFit), and the two sizes differ on HiDPI screens. This class
// keeps what the conversion needs and turns each event into an Input call, so the window
// code never touches the engine's input state itself. A press on a margin reaches nothing:
// the game never sees it, nor its release; a press made on the game's screen stays down
// wherever the cursor goes, so a swipe may end beyond the edge.
class NativeInput {
public:
    // The window's size in screen coordinates and its framebuffer's in pixels.
    void SetSizes(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight);
    // Where the game's screen lies in the framebuffer, for the sizes last set.
    const ScreenFit& fit() const { return fit_; }

    // Raw GLFW events: cursor position, mouse button and key codes with their actions.
    void OnCursor(double x, double y);
    // The left button is the pointer; the right one and the wheel zoom and pan the views
    // that fingers pinch and drag on a phone.
    void OnMouseButton(int button, int action);
    void OnScroll(double dx, double dy);
    void OnKey(int key, int action);
    // Lifts the button and every key: after focus loss no release event would ever come.
    void ReleaseAll();

    // A cursor position in screen coordinates as framebuffer pixels, y up from the bottom.
    static Vector2 ToPixels(double x, double y, int windowWidth, int windowHeight,
                            int framebufferWidth, int framebufferHeight);
    // The game key for a GLFW key code, or Key::None.
    static Key KeyFor(int glfwKey);

private:
    // The cursor in framebuffer pixels, and in pixels of the game's screen.
    Vector2 FramebufferPixel() const;
    Vector2 Pointer() const;

    double cursorX_ = 0, cursorY_ = 0;
    bool buttonDown_ = false;
    bool secondaryDown_ = false;
    int windowWidth_ = 0, windowHeight_ = 0;
    int framebufferWidth_ = 0, framebufferHeight_ = 0;
    ScreenFit fit_;
};

}  // namespace engine
