// The layout pass of the interface.
#pragma once

namespace engine {

// Layout groups and size fitters set rectangles from their content, then every widget is
// placed (its Transform brought in line with its anchors), so that components, tweens and
// hit tests all see one consistent interface. The frame loop runs the pass at the start and
// at the end of every frame; Canvas::ForceUpdateCanvases runs it on demand.
class LayoutSystem {
public:
    static void Run();
};

}  // namespace engine
