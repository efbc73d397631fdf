/*
 * Places children in a row in two passes. The horizontal pass adds up widths and gaps, then walks
 * from left to right; the vertical pass aligns each child across the row on its own. Both hand
 * each child the size it already has, so only its position is decided here.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

TILERISE_COMPONENT(HorizontalLayoutGroup);

void HorizontalLayoutGroup::SetLayoutHorizontal() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (!self) return;
    const std::vector<RectTransform*> children = LayoutUtility::LaidOutChildren(gameObject());
    float row = 0;
    for (const RectTransform* child : children) row += child->rect().width;
    // The check for no children keeps the unsigned size() - 1 from wrapping to a huge gap count.
    if (!children.empty()) row += spacing * static_cast<float>(children.size() - 1);
    const float room = self->rect().width - static_cast<float>(padding.horizontal());
    // With a fraction of 0.5, a room of 500 and a row of 300 start the row 100 past the left
    // padding. A row wider than the room makes the offset negative and spills over both sides.
    float x = static_cast<float>(padding.left) + (room - row) * HorizontalFraction(childAlignment);
    for (RectTransform* child : children) {
        const float width = child->rect().width;
        child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, x, width);
        x += width + spacing;
    }
}

void HorizontalLayoutGroup::SetLayoutVertical() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (!self) return;
    const float room = self->rect().height - static_cast<float>(padding.vertical());
    for (RectTransform* child : LayoutUtility::LaidOutChildren(gameObject())) {
        const float height = child->rect().height;
        const float y =
            static_cast<float>(padding.top) + (room - height) * VerticalFraction(childAlignment);
        child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, y, height);
    }
}

void HorizontalLayoutGroup::Properties(PropertyVisitor& v) {
    LayoutUtility::GroupProperties(v, padding, spacing, childAlignment);
}

}  // namespace engine
