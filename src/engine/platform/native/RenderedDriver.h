// The headless driver's drawing: --render and the `shot` command.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/native/HiddenGlContext.h"

namespace engine {

class FrameHost;
class GlRenderer;

// Headless runs draw nothing, unless a check needs to see the game: then --render opens a
// hidden GL ES 3 context and the real renderer draws every frame at the screen's size, and
// `shot FILE` writes the current frame as a PNG. Without --render `shot` answers an error,
// so a script learns at once that its pictures would be missing. It draws through the frame
// host's drawer, whichever host steps the frames. One instance lives for the run; it
// registers `shot` when made.
class RenderedDriver {
public:
    RenderedDriver();
    ~RenderedDriver();
    RenderedDriver(const RenderedDriver&) = delete;
    RenderedDriver& operator=(const RenderedDriver&) = delete;

    // Opens the context and draws every frame of host from now on, until this object goes;
    // false, with why in one line, when there is no display or no GL ES 3 context.
    bool Open(FrameHost& host, std::string& why);
    bool isOpen() const { return renderer_ != nullptr; }
    // Writes the current frame to file (drawing it first if no frame was drawn since the
    // last one ran); false, with why, when it cannot.
    bool Shot(const std::string& file, std::string& why);

private:
    void Draw();

    FrameHost* host_ = nullptr;
    HiddenGlContext context_;
    std::unique_ptr<GlRenderer> renderer_;
    int64_t drawnFrame_ = -1;
};

}  // namespace engine
