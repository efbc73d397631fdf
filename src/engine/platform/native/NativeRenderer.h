// What the desktop window shows each frame.
#pragma once

#include <memory>

namespace engine {

class GlRenderer;

// The desktop loop draws through this one class, so that the window and the loop never see
// GL: it owns the GL ES 3 renderer for the window's context, makes it the current renderer
// (screenshots read their frame from it) and has each frame copied to the window.
class NativeRenderer {
public:
    // Needs the window's context current; it must outlive this object.
    NativeRenderer();
    ~NativeRenderer();
    NativeRenderer(const NativeRenderer&) = delete;
    NativeRenderer& operator=(const NativeRenderer&) = delete;

    // Draws one frame into the window's framebuffer of the given size in pixels.
    void DrawFrame(int framebufferWidth, int framebufferHeight);

private:
    std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace engine
