// What a widget tells layouts about its size.
#pragma once

namespace engine {

// Layout groups and size fitters ask the widgets they arrange how big they would like to be:
// a text by its lines, an image by its sprite, a group by its children, a layout element by
// what the artist wrote. A negative value means "no opinion"; among the sources of one
// object the highest priority wins, and within a priority the largest value.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

}  // namespace engine
