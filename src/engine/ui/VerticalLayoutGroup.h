// Stacks its children from the top down, with padding and spacing.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// Lists (gallery entries, mission rows, a description's paragraphs) are a column of widgets
// whose heights come from their content. The group places its active children one below the
// other inside its padding, `spacing` apart; with `childControlWidth`/`Height` it also sizes
// them from their preferred sizes (and spreads surplus space by flexibility, with the
// force-expand switches counting every child as flexible). Its own preferred height is the
// column's, which is what a content size fitter on the same object reads.
class VerticalLayoutGroup : public Component, public LayoutSource, public LayoutController {
public:
    VerticalLayoutGroup() { AddRole(kRoleLayoutController); }
    using Axis = RectTransform::Axis;

    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    float minWidth() const override { return Totals(Axis::Horizontal).min; }
    float preferredWidth() const override { return Totals(Axis::Horizontal).preferred; }
    float flexibleWidth() const override { return Totals(Axis::Horizontal).flexible; }
    float minHeight() const override { return Totals(Axis::Vertical).min; }
    float preferredHeight() const override { return Totals(Axis::Vertical).preferred; }
    float flexibleHeight() const override { return Totals(Axis::Vertical).flexible; }

    void SetLayoutHorizontal() override { SetChildrenAlongAxis(Axis::Horizontal); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(Axis::Vertical); }

    void Properties(PropertyVisitor& v) override;

private:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Sizes ChildSizes(const RectTransform* child, Axis axis) const;
    Sizes Totals(Axis axis) const;
    float StartOffset(Axis axis, float requiredWithoutPadding) const;
    void SetChildrenAlongAxis(Axis axis);
};

}  // namespace engine
