// Sizes its own rectangle to what its content would like.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutController.h"

namespace engine {

// A scroll view's content grows with its list, a text's box with its lines: the fitter sets
// its own width or height (keeping anchors and pivot) to the minimum or preferred size that
// the sources on its object report, for example a vertical layout group's column.
class ContentSizeFitter : public Component, public LayoutController {
public:
    ContentSizeFitter() { AddRole(kRoleLayoutController); }
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool controlsOwnSize() const override { return true; }

    void Properties(PropertyVisitor& v) override;
};

}  // namespace engine
