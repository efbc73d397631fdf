/*
 * Turns a value and a size, both kept between 0 and 1, into the anchors of the handle, and turns
 * pointer movement along the track back into a value. Changes through set_value notify listeners,
 * while SetValueWithoutNotify only moves the handle, which lets a scroll view update the bar
 * without hearing itself.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

TILERISE_COMPONENT(Scrollbar);

void Scrollbar::set_value(float v) {
    v = Mathf::Clamp01(v);
    // Compared after clamping, so dragging on against an end sends no further events.
    if (v == value_) return;
    SetValueWithoutNotify(v);
    onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = Mathf::Clamp01(v);
    UpdateVisuals();
}

void Scrollbar::set_size(float s) {
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect();
    if (!handle) return;
    const float movement = value_ * (1 - size_);
    // Value 0.25 with size 0.2 gives movement 0.2: the handle spans 0.2 to 0.4, or 0.6 to 0.8 when
    // reversed.
    const float lo = reversed() ? 1 - movement - size_ : movement;
    Vector2 mn{0, 0}, mx{1, 1};
    (vertical() ? mn.y : mn.x) = lo;
    (vertical() ? mx.y : mx.x) = lo + size_;
    handle->anchorMin = mn;
    handle->anchorMax = mx;
}

// The handle follows the pointer along its track.
void Scrollbar::OnDrag(const PointerEventData& data) {
    RectTransform* handle = handleRect();
    const auto* track = handle ? dynamic_cast<RectTransform*>(handle->parent()) : nullptr;
    if (!track || !IsInteractable()) return;
    const Vector2 now = track->ScreenToLocal(data.position);
    const Vector2 before = track->ScreenToLocal(data.position - data.delta);
    // Only the part of the track the handle leaves free counts as travel: on a track of 500 with
    // size 0.2, moving 40 changes the value by 40 / 400 = 0.1.
    const float length = (vertical() ? track->rect().height : track->rect().width) * (1 - size_);
    // A handle that fills its track has nowhere to go, and dividing would fail.
    if (length <= 0) return;
    const float moved = (vertical() ? now.y - before.y : now.x - before.x) / length;
    set_value(value_ + (reversed() ? -moved : moved));
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

void Scrollbar::Properties(PropertyVisitor& v) {
    Selectable::Properties(v);
    v("direction", direction);
    // Visited directly, without clamping or notifying; OnEnable and LateUpdate bring the handle
    // into line.
    v("value", value_);
    v("size", size_);
    handleRect_.Visit(v, "handleRect", this);
}

}  // namespace engine
