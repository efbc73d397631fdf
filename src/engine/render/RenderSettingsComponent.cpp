/*
 * Copies a scene's fog and light into the global RenderSettings once, on waking. Later edits to
 * these fields are not passed on by this code, and if several such components wake, the last one
 * wins.
 */
#include "engine/render/RenderSettingsComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderSettings.h"

namespace engine {

TILERISE_COMPONENT(RenderSettingsComponent);

void RenderSettingsComponent::Awake() {
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientLight = ambientLight;
}

void RenderSettingsComponent::Properties(PropertyVisitor& v) {
    v("fog", fog);
    v("fogColor", fogColor);
    v("fogStartDistance", fogStartDistance);
    v("fogEndDistance", fogEndDistance);
    v("ambientLight", ambientLight);
}

}  // namespace engine
