/*
 * Keeps one pressed flag and derives the widget's look from it. Pointer events change the flag
 * through SetPressed, which handles the scale, while ApplyLook computes the tint afresh each
 * LateUpdate, overwriting any tint set elsewhere on that graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/WidgetVisit.h"

namespace engine {

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.Get(this)) return g;
    return GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && WidgetVisit::InteractableAt(gameObject());
}

void Selectable::SetPressed(bool pressed) {
    // Besides saving work, this protects releasedScale_: a second press would otherwise store the
    // shrunken scale, 0.95 of the original, as the one to restore.
    if (pressed == pressed_) return;
    if (transition == Transition::Scale) {
        if (pressed) {
            releasedScale_ = transform()->localScale;
            transform()->localScale = releasedScale_ * pressedScale;
        } else {
            transform()->localScale = releasedScale_;
        }
    }
    pressed_ = pressed;
    ApplyLook();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) SetPressed(true);
}

// Not conditional on IsInteractable, so a widget disabled while held still gets its scale back.
void Selectable::OnPointerUp(const PointerEventData&) { SetPressed(false); }

void Selectable::OnEnable() { ApplyLook(); }

void Selectable::OnDisable() {
    SetPressed(false);
    // Must follow SetPressed, whose ApplyLook may tint the graphic again.
    if (Graphic* g = targetGraphic(); g && transition == Transition::ColorTint)
        g->tint = Color::white();
}

// The look follows interactable switches that code or a canvas group flip at any time.
void Selectable::LateUpdate() {
    // A widget that loses interaction while held is released at once, without waiting for the
    // pointer.
    if (pressed_ && !IsInteractable()) SetPressed(false);
    ApplyLook();
}

void Selectable::ApplyLook() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    // Disabled wins over pressed.
    const Color c = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
    g->tint = {c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier,
               c.a * colorMultiplier};
}

void Selectable::Properties(PropertyVisitor& v) {
    v("interactable", interactable);
    v("transition", transition);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("colorMultiplier", colorMultiplier);
    v("pressedScale", pressedScale);
    targetGraphic_.Visit(v, "targetGraphic", this);
}

}  // namespace engine
