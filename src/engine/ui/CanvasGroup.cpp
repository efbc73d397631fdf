/*
 * Exposes the group's four settings by name to a property visitor; no fading or blocking happens
 * here.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

TILERISE_COMPONENT(CanvasGroup);

void CanvasGroup::Properties(PropertyVisitor& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
