// What the desktop window shows each frame.
#pragma once

namespace engine {

// The desktop loop draws through this one class, so that the GL ES 3 renderer can take
// its place without touching the window or the loop. Until then a frame is a plain clear
// in a calm colour, which shows that the context, the viewport and the swap all work.
class NativeRenderer {
public:
    // Draws one frame into the current context's framebuffer of the given size in pixels.
    void DrawFrame(int framebufferWidth, int framebufferHeight);
};

}  // namespace engine
