/*
 * Measures a column of children and places them, one axis at a time. ChildSizes gives one child's
 * minimum, preferred and flexible size, Totals folds those into the group's own sizes, and
 * SetChildrenAlongAxis shares the group's actual size out again. Across the column each child is
 * fitted by itself; down the column they compete for the same room. The group keeps no results
 * between calls, so each pass works from the rects as they stand.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

TILERISE_COMPONENT(VerticalLayoutGroup);

namespace {

using Axis = RectTransform::Axis;

float SizeOn(const RectTransform* rt, Axis axis) {
    const Rect r = rt->rect();
    return axis == Axis::Horizontal ? r.width : r.height;
}

// Children are anchored to the group's top-left corner and placed by insets from it.
void PlaceChild(RectTransform* child, Axis axis, float pos, float size) {
    child->SetInsetAndSizeFromParentEdge(
        axis == Axis::Horizontal ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

}  // namespace

// On an axis the group does not control, the child's present size serves as both minimum and
// preferred, so the slot reserved for it cannot be squeezed below that.
VerticalLayoutGroup::Sizes VerticalLayoutGroup::ChildSizes(const RectTransform* child,
                                                           Axis axis) const {
    const bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    const bool expand = axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
    Sizes s;
    if (control) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        s.min = s.preferred = SizeOn(child, axis);
    }
    // Raises flexibility to at least 1 and keeps a larger value: 0 becomes 1, 3 stays 3. A child
    // that is not controlled keeps its size; only its slot grows.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

VerticalLayoutGroup::Sizes VerticalLayoutGroup::Totals(Axis axis) const {
    const float pad =
        static_cast<float>(axis == Axis::Horizontal ? padding.horizontal() : padding.vertical());
    const bool across = axis == Axis::Horizontal;
    const std::vector<RectTransform*> children = LayoutUtility::LaidOutChildren(gameObject());
    // Starting from the padding lets a group without children measure as its padding alone.
    Sizes t{pad, pad, 0};
    for (const RectTransform* child : children) {
        const Sizes c = ChildSizes(child, axis);
        if (across) {
            // Side by side in width, the children do not add up: the most demanding one decides
            // each figure.
            t.min = std::max(t.min, c.min + pad);
            t.preferred = std::max(t.preferred, c.preferred + pad);
            t.flexible = std::max(t.flexible, c.flexible);
        } else {
            t.min += c.min + spacing;
            t.preferred += c.preferred + spacing;
            t.flexible += c.flexible;
        }
    }
    // The loop added a gap after every child, the last included. With padding 20, spacing 10 and
    // heights 50 and 30 it reaches 120, and this brings it to 110. An empty column has no gap to
    // take back.
    if (!across && !children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

// Padding is added here, so callers pass a size without it. In a width of 300 with 10 on either
// side, 200 required leaves a surplus of 80, and a fraction of 0.5 starts at 10 + 40 = 50. A
// negative surplus pulls the start back. The cast relies on SetChildrenAlongAxis having checked
// the transform.
float VerticalLayoutGroup::StartOffset(Axis axis, float requiredWithoutPadding) const {
    const bool horizontal = axis == Axis::Horizontal;
    const float required =
        requiredWithoutPadding +
        static_cast<float>(horizontal ? padding.horizontal() : padding.vertical());
    const float surplus = SizeOn(static_cast<const RectTransform*>(transform()), axis) - required;
    const float alignment =
        horizontal ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
    return static_cast<float>(horizontal ? padding.left : padding.top) + surplus * alignment;
}

void VerticalLayoutGroup::SetChildrenAlongAxis(Axis axis) {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (!self) return;
    const bool horizontal = axis == Axis::Horizontal;
    const bool control = horizontal ? childControlWidth : childControlHeight;
    const float alignment =
        horizontal ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
    const float size = SizeOn(self, axis);
    const float pad = static_cast<float>(horizontal ? padding.horizontal() : padding.vertical());
    const std::vector<RectTransform*> children = LayoutUtility::LaidOutChildren(gameObject());

    if (horizontal) {
        // Across the column: each child as wide as the room allows, within its sizes.
        const float inner = size - pad;
        for (RectTransform* child : children) {
            const Sizes c = ChildSizes(child, axis);
            // The inner maximum keeps the upper bound from dropping below the lower one, as
            // std::clamp requires. With 280 inside, minimum 50 and preferred 120, a rigid child
            // gets 120 and a flexible one 280.
            const float required =
                std::clamp(inner, c.min, std::max(c.min, c.flexible > 0 ? size : c.preferred));
            const float start = StartOffset(axis, required);
            if (control) {
                PlaceChild(child, axis, start, required);
            } else {
                const float own = SizeOn(child, axis);
                // The child keeps its own width and is aligned within the slot it was granted.
                PlaceChild(child, axis, start + (required - own) * alignment, own);
            }
        }
        return;
    }

    // Down the column: preferred sizes, squeezed towards the minimum when short of room,
    // surplus shared by flexibility or, without any, left to the alignment.
    const Sizes total = Totals(axis);
    float pos = static_cast<float>(padding.top);
    float perFlexible = 0;
    const float surplus = size - total.preferred;
    // A surplus of 60 over flexibilities 1 and 2 gives 20 each unit, so 20 and 40. With no
    // flexibility the whole column shifts instead; the padding comes off because StartOffset adds
    // it again.
    if (surplus > 0) {
        if (total.flexible == 0)
            pos = StartOffset(axis, total.preferred - pad);
        else if (total.flexible > 0)
            perFlexible = surplus / total.flexible;
    }
    float minToPreferred = 0;
    // Equal totals would divide by zero. Minimum 100, preferred 200 and size 150 give 0.5, so each
    // child lands halfway; below the minimum it stays 0 and the column overflows.
    if (total.min != total.preferred)
        minToPreferred = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
    for (RectTransform* child : children) {
        const Sizes c = ChildSizes(child, axis);
        const float childSize =
            Mathf::Lerp(c.min, c.preferred, minToPreferred) + c.flexible * perFlexible;
        if (control) {
            PlaceChild(child, axis, pos, childSize);
        } else {
            const float own = SizeOn(child, axis);
            PlaceChild(child, axis, pos + (childSize - own) * alignment, own);
        }
        // Advances by the slot, not the child's own height, so children that keep their size still
        // spread out.
        pos += childSize + spacing;
    }
}

void VerticalLayoutGroup::Properties(PropertyVisitor& v) {
    LayoutUtility::GroupProperties(v, padding, spacing, childAlignment);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
    v("childForceExpandWidth", childForceExpandWidth);
    v("childForceExpandHeight", childForceExpandHeight);
}

}  // namespace engine
