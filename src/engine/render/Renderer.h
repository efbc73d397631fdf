// The one seam between the scene and a graphics API.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Components never draw: the backend calls RenderFrame after each frame's updates, and the
// renderer draws what the scene holds then (every enabled camera by depth, then the
// interface). The GL ES 3 renderer serves the desktop and the browser; headless runs use the
// null renderer, which draws nothing. The counters are what benchmarks and tests read to
// keep the frame cheap.
class Renderer {
public:
    struct FrameStats {
        int drawCalls = 0;
        int64_t triangles = 0;
        int cameras = 0;
        // False when the frame looked the same as the one before and was kept: the counts
        // are then those of the picture kept.
        bool redrawn = true;
        // How many pixels were drawn again: the part of a kept picture that changed.
        int64_t redrawnPixels = 0;
    };

    virtual ~Renderer() = default;

    // Draws one frame into a target of width × height pixels.
    virtual void RenderFrame(int width, int height) = 0;
    // The last frame drawn, as RGBA rows from the top of the picture; false when there is
    // none to read.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

    const FrameStats& lastFrame() const { return stats_; }

    // The renderer the backend draws with, for whoever needs the frame (screenshots);
    // the null renderer until a backend sets one. SetCurrent(nullptr) goes back to it.
    static Renderer& Current();
    static void SetCurrent(Renderer* renderer);

protected:
    FrameStats stats_;
};

}  // namespace engine
