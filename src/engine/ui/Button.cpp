/*
 * Routes pointer clicks and code presses through one check, so an inert button invokes nothing.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TILERISE_COMPONENT(Button);

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace engine
