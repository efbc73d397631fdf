/*
 * Resizes its own rectangle, one axis per layout call, to the size LayoutUtility reports for it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

TILERISE_COMPONENT(ContentSizeFitter);

namespace {

// Leaves the size alone when the axis is unconstrained or the object's transform is not a
// RectTransform. Past that check, any mode other than MinSize takes the preferred size.
void Fit(Transform* t, ContentSizeFitter::FitMode mode, RectTransform::Axis axis) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (!rt || mode == ContentSizeFitter::FitMode::Unconstrained) return;
    const float size = mode == ContentSizeFitter::FitMode::MinSize
                           ? LayoutUtility::GetMinSize(rt, axis)
                           : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(transform(), horizontalFit, RectTransform::Axis::Horizontal);
}

void ContentSizeFitter::SetLayoutVertical() {
    Fit(transform(), verticalFit, RectTransform::Axis::Vertical);
}

void ContentSizeFitter::Properties(PropertyVisitor& v) {
    v("horizontalFit", horizontalFit);
    v("verticalFit", verticalFit);
}

}  // namespace engine
