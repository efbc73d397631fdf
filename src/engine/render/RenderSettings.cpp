/*
 * Computes how much of a surface's own colour survives the linear fog, and restores the shared
 * defaults.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

float RenderSettings::FogFactor(float viewDepth) {
    if (!fog) return 1;
    const float span = fogEndDistance - fogStartDistance;
    // Without a positive span the division is meaningless, so fog becomes a hard edge at the end
    // distance.
    if (span <= 0) return viewDepth < fogEndDistance ? 1.0f : 0.0f;
    // With start 0 and end 300, depth 75 gives 225 / 300 = 0.75.
    return Mathf::Clamp01((fogEndDistance - viewDepth) / span);
}

// Repeats the initial values in the header; the two must change together.
void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogStartDistance = 0;
    fogEndDistance = 300;
    ambientLight = {0.2f, 0.2f, 0.2f, 1};
}

}  // namespace engine
