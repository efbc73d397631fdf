// A component that sets rectangles: its own (a size fitter) or its children's (a group).
#pragma once

namespace engine {

// The layout pass runs every controller of the interface top-down, first all widths, then
// all heights, because a text's preferred height depends on the width it was given. On one
// object the controllers of its own size run before those of its children.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    virtual bool controlsOwnSize() const { return false; }
};

}  // namespace engine
