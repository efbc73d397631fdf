// The headless driver's drawing: --render and the `shot` command.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/native/HiddenGlContext.h"

namespace engine {

class GlRenderer;

// Headless runs draw nothing, unless a check needs to see the game: then --render opens a
// hidden GL ES 3 context and the real renderer draws every frame at the screen's size, and
// `shot FILE` writes the current frame as a PNG. Without --render `shot` answers an error,
// so a script learns at once that its pictures would be missing. One instance lives for the
// run; it registers `shot` when made.
class RenderedDriver {
public:
    RenderedDriver();
    ~RenderedDriver();
    RenderedDriver(const RenderedDriver&) = delete;
    RenderedDriver& operator=(const RenderedDriver&) = delete;

    // Opens the context and draws every headless frame from now on; false, with why in one
    // line, when there is no display or no GL ES 3 context.
    bool Open(std::string& why);
    bool isOpen() const { return renderer_ != nullptr; }
    // Writes the current frame to file (drawing it first if no frame was drawn since the
    // last one ran); false, with why, when it cannot.
    bool Shot(const std::string& file, std::string& why);

private:
    void Draw();

    HiddenGlContext context_;
    std::unique_ptr<GlRenderer> renderer_;
    int64_t drawnFrame_ = -1;
};

}  // namespace engine
