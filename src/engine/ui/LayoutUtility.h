// The sizes a rectangle would like, from every layout source on its object.
#pragma once

#include <vector>

#include "engine/core/Properties.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// Layout groups and size fitters never ask one component: an object may carry a text, an
// image and a layout element at once. These answers merge every enabled source on the object
// by priority, so an artist's layout element overrides what the content would say.
class LayoutUtility {
public:
    using Axis = RectTransform::Axis;
    static float GetMinSize(const RectTransform* rect, Axis axis);
    // Never below the minimum size.
    static float GetPreferredSize(const RectTransform* rect, Axis axis);
    static float GetFlexibleSize(const RectTransform* rect, Axis axis);
    static float GetPreferredHeight(const RectTransform* rect) {
        return GetPreferredSize(rect, Axis::Vertical);
    }
    static float GetPreferredWidth(const RectTransform* rect) {
        return GetPreferredSize(rect, Axis::Horizontal);
    }
    // False when a layout element asks to be left out of its parent's layout.
    static bool TakesPartInLayout(const RectTransform* rect);
    // The active children of a group that take part in its layout, in order.
    static std::vector<RectTransform*> LaidOutChildren(const GameObject* group);
    // The padding, spacing and alignment every layout group writes out under the same names.
    static void GroupProperties(PropertyVisitor& v, RectOffset& padding, float& spacing,
                                TextAnchor& childAlignment);
};

}  // namespace engine
