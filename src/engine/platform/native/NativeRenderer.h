// What the desktop window shows each frame.
#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace engine {

class GlRenderer;
struct ScreenFit;

// The desktop loop draws through this one class, so that the window and the loop never see
// GL: it owns the GL ES 3 renderer for the window's context, makes it the current renderer
// (screenshots read their frame from it) and has each frame copied to the window. The frame
// is drawn at the size of the game's screen and placed where that screen sits in the window;
// the margins around it take the scene's background colour, so the city seems to go on
// beyond the game's edges instead of ending in bars.
class NativeRenderer {
public:
    // Needs the window's context current; it must outlive this object.
    NativeRenderer();
    ~NativeRenderer();
    NativeRenderer(const NativeRenderer&) = delete;
    NativeRenderer& operator=(const NativeRenderer&) = delete;

    // Draws one frame of the game's screen into its place in the window's framebuffer.
    void DrawFrame(const ScreenFit& fit);

    // The background of the first camera that clears the screen to a colour, by depth;
    // black when none does. Opaque, as the window is.
    static Color MarginColor();

private:
    std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace engine
