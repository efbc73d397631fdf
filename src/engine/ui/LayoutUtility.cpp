/*
 * Answers what size a rectangle wants by polling the layout sources on its object, and which
 * children a layout group should arrange. The three size queries choose a getter by axis and pass
 * it to one merge routine, with 0 as the answer when no source has a say. The group helpers hold
 * no state; they filter children or hand shared fields to a visitor.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutSource.h"

namespace engine {

namespace {

// The value of the highest priority among the enabled sources; the largest within it.
template <typename Get>
float Property(const RectTransform* rect, Get get, float fallback) {
    float value = fallback;
    // Starting at -1 lets a source of priority 0 replace the fallback even with a value of 0.
    int priority = -1;
    for (auto& c : rect->gameObject()->components()) {
        const auto* source = dynamic_cast<const LayoutSource*>(c.get());
        if (!source || !c->IsAlive() || !c->enabled()) continue;
        const float v = get(*source);
        // A negative value means no opinion, and it must not claim the priority. With a text of
        // width 80 at priority 0 and an element at priority 1, the element's -1 leaves 80
        // standing, while its 0 would win.
        if (v < 0) continue;
        if (source->layoutPriority() > priority) {
            priority = source->layoutPriority();
            value = v;
        } else if (source->layoutPriority() == priority && v > value) {
            value = v;
        }
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, Axis axis) {
    if (axis == Axis::Horizontal)
        return Property(
            rect, [](const LayoutSource& s) { return s.minWidth(); }, 0);
    return Property(
        rect, [](const LayoutSource& s) { return s.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, Axis axis) {
    // Minimum and preferred are merged separately and may come from different components, so a
    // minimum of 120 beside a preferred 80 has to be raised to 120 here.
    const float min = GetMinSize(rect, axis);
    const float preferred =
        axis == Axis::Horizontal
            ? Property(
                  rect, [](const LayoutSource& s) { return s.preferredWidth(); }, 0)
            : Property(
                  rect, [](const LayoutSource& s) { return s.preferredHeight(); }, 0);
    return std::max(min, preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, Axis axis) {
    if (axis == Axis::Horizontal)
        return Property(
            rect, [](const LayoutSource& s) { return s.flexibleWidth(); }, 0);
    return Property(
        rect, [](const LayoutSource& s) { return s.flexibleHeight(); }, 0);
}

bool LayoutUtility::TakesPartInLayout(const RectTransform* rect) {
    // One enabled element with the flag is enough to leave the object out, whatever the others
    // say.
    for (const LayoutElement* e : rect->gameObject()->GetComponents<LayoutElement>())
        if (e->enabled() && e->ignoreLayout) return false;
    return true;
}

std::vector<RectTransform*> LayoutUtility::LaidOutChildren(const GameObject* group) {
    std::vector<RectTransform*> out;
    for (auto& child : group->children()) {
        if (!child->IsAlive() || !child->activeInHierarchy()) continue;
        // Children with a plain transform have no rectangle to arrange and are dropped.
        auto* rt = dynamic_cast<RectTransform*>(child->transform());
        if (rt && TakesPartInLayout(rt)) out.push_back(rt);
    }
    return out;
}

void LayoutUtility::GroupProperties(PropertyVisitor& v, RectOffset& padding, float& spacing,
                                    TextAnchor& childAlignment) {
    v("paddingLeft", padding.left);
    v("paddingRight", padding.right);
    v("paddingTop", padding.top);
    v("paddingBottom", padding.bottom);
    v("spacing", spacing);
    v("childAlignment", childAlignment);
}

}  // namespace engine
