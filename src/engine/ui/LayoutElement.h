// The artist's word on a widget's size inside a layout group.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutSource.h"

namespace engine {

// Overrides what a widget's own content says about its size (a spacer, a fixed-height row),
// or keeps it out of its parent's layout altogether. Negative values leave the content's
// say; it outranks the widget's other sources.
class LayoutElement : public Component, public LayoutSource {
public:
    bool ignoreLayout = false;
    float minWidthValue = -1;
    float minHeightValue = -1;
    float preferredWidthValue = -1;
    float preferredHeightValue = -1;
    float flexibleWidthValue = -1;
    float flexibleHeightValue = -1;
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }

    void Properties(PropertyVisitor& v) override;
};

}  // namespace engine
