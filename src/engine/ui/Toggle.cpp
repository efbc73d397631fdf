/*
 * Keeps an on/off state and the check graphic's enabled flag in step, when the state is set and
 * again when the component is enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TILERISE_COMPONENT(Toggle);

void Toggle::SetIsOn(bool on, bool notify) {
    // Setting the present state again calls no listeners, so a listener may safely set the same
    // value.
    if (on == isOn_) return;
    isOn_ = on;
    ShowState();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic()) g->set_enabled(isOn_);
}

void Toggle::Properties(PropertyVisitor& v) {
    Selectable::Properties(v);
    v("isOn", isOn_);
    graphic_.Visit(v, "graphic", this);
}

}  // namespace engine
