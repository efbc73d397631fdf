#include "showcase/PressArea.h"

#include "engine/core/ComponentRegistry.h"

TILERISE_COMPONENT(PressArea);

void PressArea::OnPointerDown(const engine::PointerEventData&) {
    held_ = true;
    if (onPress) onPress();
}

void PressArea::OnPointerUp(const engine::PointerEventData&) {
    if (!held_) return;
    held_ = false;
    if (onRelease) onRelease();
}

// A popup closed under a finger never hears its release.
void PressArea::OnDisable() { held_ = false; }
